// The jackpot drop's screen: the board's bodies, a drop and its payment, the contacts and the shaft,
// the result, the bonus bar, the video and the watchdog that pays back a drop that gives nothing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/physics.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/touch.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/map/main_map_scene.h"
#include "game/map/purchase_aware_scene.h"
#include "game/minigames/jackpot_confetti.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using engine::Vec2;

constexpr const char* kWhat = "jackpot drop";
constexpr int kOpenFrames = 130;
constexpr float kFriction = 0.5f;
constexpr float kBoardRestitution = 0.8f;
constexpr float kBallRestitution = 1.1f;
constexpr float kBallDensity = 6;
constexpr float kBallMass = 250;
constexpr float kBallRadiusShare = 0.45f;
constexpr float kPegRadiusShare = 0.3f;
constexpr float kSquareShare = 0.9f;
constexpr uint32_t kContactMask = 1;
constexpr int kFirstPegTag = 1;
constexpr int kPegCount = 42;
constexpr int kLastBoardTag = 49;
constexpr int kBumperTag1 = 43;
constexpr int kBumperTag2 = 44;
constexpr int kSquareTag = 45;
constexpr int kBarTag = 46;
constexpr int kBlockTag = 47;
constexpr int kRightWallTag = 48;
constexpr int kLeftWallTag = 49;
constexpr int kCatcherTag = 50;
constexpr int kPanelCount = 9;
constexpr int kPictureCount = 17;
constexpr uint8_t kGrey = 150;
constexpr uint8_t kDimAlpha = 200;
constexpr float kResultPanelY = 350.09f;
constexpr float kCatcherTravel = 348;
constexpr float kCatcherSeconds = 1.5f;
// The middle slot's label shows a text of its own: text 328 is the dice game's title.
constexpr int kPrizeLabelTextId = 591;
constexpr int kClashingTextId = 328;
// Beyond these the ball has left the board (world points, around the 720 x 1280 screen).
constexpr float kBoardMargin = 40;

const std::vector<Vec2> kBumper = {{-16.26f, 32.14f}, {-10.85f, 31.14f}, {18.99f, 0.7f},    {19.99f, -2.3f},
                                   {19.59f, -5.1f},   {-11.26f, -34.74f}, {-16.27f, -34.94f}, {-19.07f, -31.73f},
                                   {-19.07f, 27.96f}};
const std::vector<Vec2> kBar = {{-94, 21}, {-94, -21}, {92, -21}, {92, 21}, {-94, 21}};
const std::vector<Vec2> kWall = {{212.58f, 190.65f}, {212.58f, 160.65f}, {188.4f, 120.12f}, {205.47f, 83.5f},
                                 {188.4f, 49.02f},   {205.47f, 12.4f},   {188.4f, -27.06f}, {205.47f, -60.83f},
                                 {188.4f, -97.45f},  {207, -133.71f}};
const std::vector<Vec2> kCup = {{-23.97f, 27}, {-21, 15}, {-14, 7}, {0, 2}, {13, 7}, {20, 15}, {22.5f, 27}};

struct PanelShape {
    std::vector<Vec2> points;
    Vec2 offset;
};
// Panels 1..5; 6..9 mirror 4..1.
const PanelShape kPanels[5] = {
    {{{2.8f, 191.82f}, {2.8f, 66.82f}, {44.5f, 1.82f}, {44.5f, 118.82f}, {47.5f, 123.82f}, {50.5f, 118.82f}},
     {-15.65f, -55.21f}},
    {{{3.22f, 158.5f}, {3.22f, 32.5f}, {44.22f, 0.5f}, {44.22f, 119.5f}, {47.22f, 124.5f}, {50.22f, 119.5f}},
     {-16.65f, -44.21f}},
    {{{2.63f, 141.27f}, {2.63f, 18.27f}, {43.63f, 1.27f}, {43.63f, 120.27f}, {47, 125.27f}, {50.5f, 120.27f}},
     {-15.65f, -40.21f}},
    {{{2.49f, 133.05f}, {2, 12.04f}, {44, 2.04f}, {44, 122.04f}, {46.2f, 127.04f}, {48.5f, 122.04f}},
     {-15.65f, -39.21f}},
    {{{0.94f, 204.29f}, {0.94f, -19}, {42.94f, -19}, {42.94f, 204.3f}, {45.94f, 209.3f}, {48.94f, 204.3f}},
     {-13.1f, -78.04f}},
};

const char* const kAvatars[3] = {"hundred/invention/full/attr_hardly.png", "hundred/invention/full/attr_noise.png",
                                 "hundred/invention/full/asyn_associative.png"};

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::vector<Vec2> mirrored(const std::vector<Vec2>& points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back({-p.x, p.y});
    return out;
}

engine::PhysicsMaterial material(float restitution, float density = 1) { return {density, restitution, kFriction}; }

void setUsable(engine::Button* button, bool on) {
    if (!button) return;
    button->setEnabled(on);
    button->setColor(on ? engine::Color3B(255, 255, 255) : engine::Color3B(kGrey, kGrey, kGrey));
}

// The pictures of the result panel, by prize: coins, two hours of lives, half an hour of lives, the
// boosters 1..6 and a free drop.
enum Picture { kCoinPicture = 0, kLongLivesPicture = 1, kShortLivesPicture = 2, kFirstItemPicture = 3, kFreeDropPicture = 9 };

int pictureFor(GameItem item) { return kFirstItemPicture + static_cast<int>(item) - static_cast<int>(kItemRocket); }

void creditVideoWithoutScene() {
    SceneJackpotDrop::addFreeDrops(1);
    TC_INFO("jackpot: a video watched after its scene went gives a free drop");
}

}  // namespace

// --- building

engine::Scene* SceneJackpotDrop::create() {
    PurchaseAwareScene* scene = PurchaseAwareScene::createWithPhysics();
    if (!scene) return nullptr;
    scene->getPhysicsWorld()->setGravity({0, kGravity});
    SceneJackpotDrop* layer = createLayer();
    if (!layer) {
        TC_ERROR("%s: the layer could not be made", kWhat);
        return nullptr;
    }
    scene->addChild(layer, 0, getNameTableString(kNodeNameId));
    // A drop in flight is not covered by the store; the drop that could not be paid opens it.
    scene->setCoinStoreGate([layer] { return layer->isBusy(); });
    return scene;
}

bool SceneJackpotDrop::enter() {
    engine::Scene* scene = create();
    if (!scene) return false;
    engine::Director::instance().replaceScene(scene, kFadeSeconds);
    return true;
}

SceneJackpotDrop* SceneJackpotDrop::findIn(engine::Node* scene) {
    if (!scene) return nullptr;
    return dynamic_cast<SceneJackpotDrop*>(scene->getChildByName(getNameTableString(kNodeNameId)));
}

bool SceneJackpotDrop::init() {
    if (!Layer::init()) return false;
    markShown();
    busy_ = resultShown_ = resultTaken_ = shaftHandled_ = dropPaid_ = closing_ = false;
    if (!buildLayout()) return false;
    buildBoard();
    bindButtons();

    engine::NotificationCenter::instance().addObserver(
        this, RewardedVideoBridge::kWatchedNotification, [this](engine::Object*) {
            if (!RewardedVideoBridge::takeWatched(kVideoJackpotDrop)) return;
            refreshVideoButton();
            showResult(kFreeDropSlot);
        });
    // Nothing under the board takes a touch.
    touchBlocker_ = engine::TouchListener::create();
    touchBlocker_->swallowTouches = true;
    touchBlocker_->onBegan = [](const engine::Touch&) { return true; };

    confettiRight_ = engine::Node::create();
    confettiRight_->setPosition(engine::Director::instance().getVisibleSize().width, 0);
    confettiRight_->setScaleX(-1);
    addChild(confettiRight_, 100);
    playSoundEffect("aad_met_back");
    update(0);
    scheduleUpdate();
    for (int id = kFirstLabelTextId; id <= kLastLabelTextId; ++id) {
        auto* label = engine::Layout::child<engine::Text>(labels_, TextFormatter::numbered("label_", id));
        setLabelTextById(label, id == kClashingTextId ? kPrizeLabelTextId : id);
    }
    return true;
}

bool SceneJackpotDrop::buildLayout() {
    const std::string file = getNameTableString(kLayoutId);
    root_ = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root_ ? engine::Layout::loadTimeline(file) : nullptr;
    board_ = root_ ? engine::Layout::child(root_, kBoardName) : nullptr;
    ball_ = board_ ? engine::Layout::child(board_, kBallName) : nullptr;
    engine::Node* top = root_ ? engine::Layout::child(root_, kTopBarName) : nullptr;
    resultPanel_ = root_ ? engine::Layout::child(root_, kResultName) : nullptr;
    if (!root_ || !timeline || !board_ || !ball_ || !top || !resultPanel_) {
        TC_ERROR("%s: layout \"%s\" cannot be used or lacks a node it needs", kWhat, engine::printable(file).c_str());
        return false;
    }
    addChild(root_);
    root_->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kOpenFrames, false);

    closeButton_ = engine::Layout::child<engine::Button>(top, kCloseName);
    engine::Node* coins = engine::Layout::child(top, kCoinCounterName);
    if (isTallScreen()) {
        root_->setPositionY(root_->getPositionY() + kTallLift);
        for (engine::Node* n : {static_cast<engine::Node*>(closeButton_), coins})
            if (n) n->setPositionY(n->getPositionY() + kTallLift);
    }
    if (coins) {
        if (CoinWallet* wallet = CoinWallet::create()) wallet->attach(coins, top);
    }
    payButton_ = engine::Layout::child<engine::Button>(root_, kPayName);
    freeButton_ = engine::Layout::child<engine::Button>(root_, kFreeName);
    bonusButton_ = engine::Layout::child<engine::Button>(root_, kBonusButtonName);
    bonusBar_ = engine::Layout::child<engine::LoadingBar>(root_, kBonusBarName);
    videoButton_ = engine::Layout::child<engine::Button>(root_, kVideoName);
    labels_ = engine::Layout::child(root_, kLabelsName);
    if (payButton_) setLabelText(payButton_->getTitleRenderer(), std::to_string(kDropPrice));

    // The player: a number drawn once and one of three faces.
    const int guest = guestIndex();
    if (auto* player = engine::Layout::child<engine::Text>(root_, kPlayerName)) {
        std::string text = getStringById(kGuestTextId);
        text += ' ';
        text += std::to_string(guest);
        setLabelText(player, text);
    }
    if (engine::Node* place = engine::Layout::child(root_, kAvatarName)) {
        if (engine::Sprite* face = engine::Sprite::create(kAvatars[guest % 3])) {
            face->setScale(1.2f);
            face->setPosition(place->getPosition());
            if (place->getParent()) place->getParent()->addChild(face);
        }
    }

    // The result panel waits hidden, its close button over a dark layer.
    resultPanel_->setVisible(false);
    resultPanel_->setPositionY(kResultPanelY);
    ray_ = engine::Layout::child(resultPanel_, kRayName);
    for (int i = 1; i <= kPictureCount; ++i) {
        engine::Node* picture = engine::Layout::child(resultPanel_, TextFormatter::numbered("success_", i));
        if (picture) picture->setVisible(false);
        prizePictures_.push_back(picture);
    }
    resultClose_ = engine::Layout::child<engine::Button>(resultPanel_, kResultCloseName);
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), visible.width * 2,
                                                             visible.height * 2)) {
        dim->setPosition(-visible.width, -visible.height);
        resultPanel_->addChild(dim, -1);
    }
    if (resultClose_) resultClose_->setEnabled(false);

    // The machine, the prize box that comes up after 2 s, and the video button's animation.
    if (engine::Node* machine = engine::Layout::child(root_, kMachineName)) {
        if (auto* skel = engine::SkeletonAnimation::create("los_land/los_hole/jackpot.skel",
                                                            "los_land/los_hole/jackpot.atlas", 1.14f)) {
            skel->setAnchorPoint({0.5f, 0.5f});
            skel->setPosition(0, -230);
            machine->addChild(skel);
            skel->setAnimation(0, "animation", false);
        }
        if (auto* box = engine::SkeletonAnimation::create("los_land/los_cloth/jackpot_box.skel",
                                                           "los_land/los_cloth/jackpot_box.atlas")) {
            box->setPosition(-130, 0);
            box->setVisible(false);
            machine->addChild(box);
            engine::Ref<engine::SkeletonAnimation> held(box);
            box->runAction(engine::Sequence::create({engine::DelayTime::create(2), engine::Show::create(),
                                                     engine::CallFunc::create([held] {
                                                         held->setAnimation(0, "box_show_up", false);
                                                     })}));
        }
    }
    if (videoButton_) {
        videoSkeleton_ = engine::SkeletonAnimation::create("los_land/los_allocate/ADvideo.skel",
                                                           "los_land/los_allocate/ADvideo.atlas", 0.7f);
        if (videoSkeleton_) {
            videoSkeleton_->setPosition(92, 18);
            videoButton_->addChild(videoSkeleton_);
        }
    }
    refreshDropButtons();
    refreshBonusButton();
    refreshVideoButton();
    return true;
}

void SceneJackpotDrop::buildBoard() {
    auto attach = [](engine::Node* node, engine::PhysicsBody* body) {
        if (node && body) node->setPhysicsBody(body);
        return body;
    };
    // The ball waits without gravity or spin until a drop is paid.
    ball_->setPosition(kWaitingPoint);
    const float ballRadius = kBallRadiusShare * ball_->getContentSize().width;
    if (auto* body = attach(ball_, engine::PhysicsBody::createCircle(ballRadius, material(kBallRestitution, kBallDensity)))) {
        body->setMass(kBallMass);
        body->setGravityEnabled(false);
        body->setRotationEnabled(false);
        body->setContactTestBitmask(kContactMask);
        body->setBullet(true);
        body->setVelocityLimit(kBallSpeedLimit);
    }

    engine::Node* pegs = engine::Layout::child(board_, kPegsName);
    engine::Node* lights = engine::Layout::child(board_, kHighlightsName);
    for (int i = 1; i <= kPegCount; ++i) {
        const std::string name = TextFormatter::numbered("dot_", i);
        engine::Node* peg = pegs ? engine::Layout::child(pegs, name) : nullptr;
        engine::Node* light = lights ? engine::Layout::child(lights, name) : nullptr;
        if (peg) {
            peg->setTag(kFirstPegTag + i - 1);
            if (auto* body = attach(peg, engine::PhysicsBody::createCircle(kPegRadiusShare * peg->getContentSize().width,
                                                                            material(kBoardRestitution))))
                body->setDynamic(false);
        }
        if (light) light->setVisible(false);
        pegs_.push_back(peg);
        highlights_.push_back(light);
    }

    // The two bumpers turn on one holder, the square turns, the catcher goes to and fro.
    if (engine::Node* holder = engine::Layout::child(board_, kBumperHolderName)) {
        for (int tag : {kBumperTag1, kBumperTag2}) {
            engine::Node* bumper = engine::Layout::child(holder, TextFormatter::numbered("bumper_", tag - kBumperTag1 + 1));
            if (!bumper) continue;
            bumper->setTag(tag);
            if (auto* body = attach(bumper, engine::PhysicsBody::createEdgePolygon(kBumper, material(kBoardRestitution), 2)))
                body->setType(engine::BodyType::Kinematic);
        }
        holder->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::EaseCubicInOut::create(engine::RotateBy::create(3.5f, 180)),
                                      engine::EaseCubicInOut::create(engine::RotateBy::create(3.5f, -180))})));
    }
    if (engine::Node* square = engine::Layout::child(board_, kSquareName)) {
        square->setTag(kSquareTag);
        const engine::Size size = square->getContentSize();
        if (auto* body = attach(square, engine::PhysicsBody::createEdgeBox(
                                            {size.width * kSquareShare, size.height * kSquareShare},
                                            material(kBoardRestitution), 2)))
            body->setType(engine::BodyType::Kinematic);
        square->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::EaseSineInOut::create(engine::RotateBy::create(4, 720)),
                                      engine::EaseSineInOut::create(engine::RotateBy::create(4, -720))})));
    }
    if (engine::Node* bar = engine::Layout::child(board_, kBarName)) {
        bar->setTag(kBarTag);
        attach(bar, engine::PhysicsBody::createEdgeChain(kBar, material(kBoardRestitution), 1));
    }
    if (engine::Node* block = engine::Layout::child(board_, kBlockName)) {
        block->setTag(kBlockTag);
        if (auto* body = attach(block, engine::PhysicsBody::createBox(block->getContentSize(), material(kBoardRestitution)))) {
            body->setDynamic(false);
            body->setContactTestBitmask(kContactMask);
        }
    }
    if (engine::Node* wall = engine::Layout::child(board_, kRightWallName)) {
        wall->setTag(kRightWallTag);
        attach(wall, engine::PhysicsBody::createEdgeChain(kWall, material(kBoardRestitution), 2, {150, 72}));
    }
    if (engine::Node* wall = engine::Layout::child(board_, kLeftWallName)) {
        wall->setTag(kLeftWallTag);
        attach(wall, engine::PhysicsBody::createEdgeChain(mirrored(kWall), material(kBoardRestitution), 2, {-150, 72}));
    }
    if ((catcher_ = engine::Layout::child(board_, kCatcherName))) {
        catcher_->setTag(kCatcherTag);
        if (auto* body = attach(catcher_, engine::PhysicsBody::createEdgeChain(kCup, material(0), 2)))
            body->setType(engine::BodyType::Kinematic);
        catcher_->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(kCatcherSeconds, Vec2(kCatcherTravel, 0)),
                                      engine::MoveBy::create(kCatcherSeconds, Vec2(-kCatcherTravel, 0))})));
        lastCatcherX_ = catcher_->getPositionX();
    }
    engine::Node* panels = engine::Layout::child(board_, kPanelsName);
    for (int k = 1; k <= kPanelCount; ++k) {
        engine::Node* panel = panels ? engine::Layout::child(panels, TextFormatter::numbered("panel_", k)) : nullptr;
        panels_.push_back(panel);
        if (!panel) continue;
        const bool mirror = k > 5;
        const PanelShape& shape = kPanels[mirror ? kPanelCount - k : k - 1];
        const Vec2 offset = mirror ? Vec2(-shape.offset.x, shape.offset.y) : shape.offset;
        if (auto* body = attach(panel, engine::PhysicsBody::createEdgeChain(mirror ? mirrored(shape.points) : shape.points,
                                                                             material(kBoardRestitution), 2, offset)))
            body->setContactTestBitmask(kContactMask);
    }
}

void SceneJackpotDrop::bindButtons() {
    auto bind = [](engine::Button* button, std::function<void()> onRelease) {
        if (!button) return;
        button->setTouchEnabled(true);
        button->addTouchEventListener([fn = std::move(onRelease)](engine::Widget* w, engine::TouchEventType type) {
            if (buttonReleased(w, type)) fn();
        });
    };
    bind(closeButton_, [this] { close(); });
    bind(payButton_, [this] { drop(); });
    bind(freeButton_, [this] { drop(); });
    bind(bonusButton_, [this] { pressBonus(); });
    bind(videoButton_, [this] { watchVideo(); });
    bind(resultClose_, [this] {
        resetBall();
        hideResultPanel(true);
    });
}

SceneJackpotDrop::~SceneJackpotDrop() { engine::NotificationCenter::instance().removeAllObservers(this); }

void SceneJackpotDrop::onEnter() {
    Layer::onEnter();
    engine::Scene* scene = getScene();
    if (engine::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) {
        world->addContactHandler(this, [this](const engine::PhysicsContact& c) { onContact(c); });
    } else {
        TC_WARN("%s: the scene has no physics world; the ball cannot fall", kWhat);
    }
    if (engine::Node* camera = scene ? scene->getDefaultCamera() : nullptr) {
        camera_ = camera;
        cameraHome_ = camera->getPosition3D();
    }
    if (touchBlocker_ && !engine::TouchDispatcher::instance().hasListener(touchBlocker_.get()))
        engine::TouchDispatcher::instance().addListenerWithSceneGraphPriority(touchBlocker_.get(), this);
}

void SceneJackpotDrop::onExit() {
    engine::Scene* scene = getScene();
    if (engine::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) world->removeContactHandlers(this);
    if (touchBlocker_) engine::TouchDispatcher::instance().removeListener(touchBlocker_.get());
    Layer::onExit();
}

// --- the buttons' looks

void SceneJackpotDrop::refreshDropButtons() {
    const int free = freeDrops();
    if (freeButton_) {
        freeButton_->setVisible(free >= 1);
        setLabelText(freeButton_->getTitleRenderer(), std::to_string(free));
    }
    if (payButton_) payButton_->setVisible(free < 1);
}

void SceneJackpotDrop::refreshBonusButton() {
    const bool due = bonusDue();
    setUsable(bonusButton_, due);
    if (bonusBar_) bonusBar_->setPercent(bonusPercent(bonusIndex()));
}

void SceneJackpotDrop::refreshVideoButton() {
    const bool ready = RewardedVideoBridge::isReady;
    setUsable(videoButton_, ready);
    if (!videoSkeleton_) return;
    videoSkeleton_->setTimeScale(ready ? 1.0f : 0.0f);
    videoSkeleton_->setAnimation(0, "animation", ready);
}

engine::Button* SceneJackpotDrop::shownDropButton() const {
    return freeButton_ && freeButton_->isVisible() ? freeButton_ : payButton_;
}

// --- a drop

void SceneJackpotDrop::drop() {
    if (busy_ || closing_) return;
    resultTaken_ = false;
    shaftHandled_ = false;
    if (camera_) {
        camera_->stopActionByTag(kCameraActionTag);
        engine::Action* move = engine::MoveTo::create(kCameraSeconds, cameraHome_ + engine::Vec3(0, 0, kCameraDepth));
        move->setTag(kCameraActionTag);
        camera_->runAction(move);
    }
    const bool canPay = freeDrops() > 0 || CoinWallet::balance() >= kDropPrice;
    if (canPay) {
        busy_ = true;
        playSoundEffect("aad_mag_parameterize");
        setUsable(shownDropButton(), false);
        if (engine::ParticleSystem* p = addParticleEffect(board_, "array/bbe_bat_create.plist", ball_->getPosition(),
                                                          {0.5f, 0.5f}, 2))
            p->setAutoRemoveOnFinish(true);
    } else {
        engine::NotificationCenter::instance().post(PurchaseAwareScene::kShowCoinStore);
    }
    if (engine::PhysicsBody* body = ballBody()) {
        body->setRestitution(kBallRestitution);
        body->setRotationEnabled(true);
        body->setVelocity({});
        body->setAngularVelocity(0);
    }
    runAfterDelay(this, [this] { pay(); }, kPayDelay);
}

void SceneJackpotDrop::pay() {
    for (engine::Node* light : highlights_)
        if (light) light->setVisible(false);
    // Only the press that made the drop busy pays: coins that arrive in the pause start nothing.
    if (!busy_ || dropPaid_) return;
    engine::PhysicsBody* body = ballBody();
    const int free = freeDrops();
    if (free > 0) {
        addFreeDrops(-1);
        paidWithFreeDrop_ = true;
        refreshDropButtons();
        // The look of the button pressed stays until the ball is back.
        setUsable(shownDropButton(), false);
    } else if (CoinWallet::balance() >= kDropPrice) {
        CoinWallet::add(-kDropPrice);
        paidWithFreeDrop_ = false;
    } else {
        TC_WARN("%s: the drop can no longer be paid", kWhat);
        resetBall();
        return;
    }
    // What the drop cost stays owed until the drop gives its prize: a drop that gives nothing, a scene
    // torn down mid-drop and a process killed mid-drop all pay it back.
    stake_ = PendingRewardNode::create(paidWithFreeDrop_ ? kItemJackpotFreeDrops : kItemCoins,
                                       paidWithFreeDrop_ ? 1 : kDropPrice);
    if (stake_) addChild(stake_);
    dropPaid_ = true;
    dropSeconds_ = 0;
    restSeconds_ = 0;
    if (body) body->setGravityEnabled(true);
    TC_INFO("%s: a drop paid with %s", kWhat, paidWithFreeDrop_ ? "a free drop" : "3500 coins");
}

engine::PhysicsBody* SceneJackpotDrop::ballBody() const { return ball_ ? ball_->getPhysicsBody() : nullptr; }

void SceneJackpotDrop::stopBall() {
    engine::PhysicsBody* body = ballBody();
    if (!body) return;
    body->setGravityEnabled(false);
    body->setVelocity({});
    body->setAngularVelocity(0);
}

// --- contacts, the shaft and the watchdog

void SceneJackpotDrop::onContact(const engine::PhysicsContact& c) {
    if (!c.nodeA || !c.nodeB) return;
    engine::Node* other = nullptr;
    if (c.nodeA.get() == ball_) other = c.nodeB.get();
    if (c.nodeB.get() == ball_) other = c.nodeA.get();
    if (!other) return;
    const int tag = other->getTag();
    if (tag >= kFirstPegTag && tag < kFirstPegTag + kPegCount) {
        if (engine::Node* light = highlights_[static_cast<std::size_t>(tag - kFirstPegTag)]) light->setVisible(true);
    }
    if (tag >= 1 && tag <= kLastBoardTag) playSoundEffect("aad_fam_sadly");
    if (!dropPaid_ || resultTaken_ || (resultPanel_ && resultPanel_->isVisible())) return;
    const engine::PhysicsBody* body = ballBody();
    const int slot = body ? slotAt(body->getPosition()) : -1;
    if (slot < 0) return;
    playSoundEffect("aad_bes_leave");
    showResult(slot);
}

void SceneJackpotDrop::update(float dt) {
    if (!ball_ || !board_) return;
    const float catcherX = catcher_ ? catcher_->getPositionX() : 0;
    if (dropPaid_ && !resultTaken_ && !shaftHandled_) {
        checkShaft(catcherX);
        if (!shaftHandled_) watch(dt);
    }
    lastCatcherX_ = catcherX;
}

void SceneJackpotDrop::checkShaft(float catcherX) {
    const Vec2 at = ball_->getPosition();
    if (!(at.x > kShaftLeft && at.x < kShaftRight && at.y <= kShaftTop)) return;
    shaftHandled_ = true;
    stopBall();
    engine::PhysicsBody* body = ballBody();
    // The ball is carried down the shaft by an action: a kinematic body follows its node.
    if (body) body->setType(engine::BodyType::Kinematic);
    ball_->setPosition(kWaitingPoint.x, kShaftTop);
    if (body) body->setPosition(ball_->worldPosition());
    const float seconds = catchSeconds(catcherX, lastCatcherX_);
    ball_->runAction(engine::Sequence::create({engine::MoveTo::create(seconds, kCatcherPoint),
                                               engine::CallFunc::create([this] { showResult(kShaftSlot); })}));
}

float SceneJackpotDrop::catchSeconds(float catcherX, float previousX) {
    if (catcherX < kWaitingPoint.x) {
        const bool comingRight = catcherX >= previousX;
        return comingRight && catcherX > -20 && catcherX < 46 ? kSlowCatchSeconds : kFastCatchSeconds;
    }
    const bool comingLeft = catcherX <= previousX;
    return comingLeft && catcherX > 64 && catcherX < 130 ? kSlowCatchSeconds : kFastCatchSeconds;
}

void SceneJackpotDrop::watch(float dt) {
    engine::PhysicsBody* body = ballBody();
    if (!body) return;
    dropSeconds_ += dt;
    const Vec2 world = body->getPosition();
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const Vec2 v = body->getVelocity();
    restSeconds_ = std::hypot(v.x, v.y) < kRestSpeed ? restSeconds_ + dt : 0;
    if (world.x < -kBoardMargin || world.x > screen.width + kBoardMargin || world.y < -kBoardMargin ||
        world.y > screen.height + kBoardMargin) {
        refund("the ball left the board");
    } else if (restSeconds_ >= kRestSeconds) {
        refund("the ball came to rest off the slots");
    } else if (dropSeconds_ >= kWatchdogSeconds) {
        refund("no slot was reached in 20 s");
    }
}

void SceneJackpotDrop::refund(const char* why) {
    if (stake_) {
        stake_->settle();
        stake_->removeFromParent();
        stake_ = nullptr;
    }
    ++refunds_;
    const Vec2 at = ballBody() ? ballBody()->getPosition() : Vec2();
    const Vec2 v = ballBody() ? ballBody()->getVelocity() : Vec2();
    TC_WARN("%s: %s (the ball at %.0f, %.0f, moving %.0f, %.0f); the drop is paid back (%s)", kWhat, why, at.x, at.y,
            v.x, v.y, paidWithFreeDrop_ ? "a free drop" : "3500 coins");
    resetBall();
    moveCameraHome();
}

void SceneJackpotDrop::moveCameraHome() {
    if (!camera_) return;
    camera_->stopActionByTag(kCameraActionTag);
    engine::Action* back = engine::MoveTo::create(kCameraBackSeconds, cameraHome_);
    back->setTag(kCameraActionTag);
    camera_->runAction(back);
}

// --- the result

void SceneJackpotDrop::showResult(int slot) {
    if (slot < 0 || slot > kFreeDropSlot) return;
    if (slot == kFreeDropSlot && busy_) {
        // A free drop won by the bar or a video while a ball falls leaves that drop alone.
        addFreeDrops(1);
        runAfterDelay(this, [this] { refreshDropButtons(); }, 3);
        return;
    }
    resultTaken_ = true;
    lastSlot_ = slot;
    if (stake_) {
        // The drop's cost bought this prize.
        stake_->discard();
        stake_->removeFromParent();
        stake_ = nullptr;
    }
    engine::PhysicsBody* body = ballBody();
    if (slot == kShaftSlot) {
        ball_->setVisible(false);
        if (body) body->setAngularVelocity(0);
    }
    if (body) body->setVelocity({});
    for (engine::Node* picture : prizePictures_)
        if (picture) picture->setVisible(false);
    if (engine::ParticleSystem* p = addParticleEffect(board_, "array/bbe_min_delegate.plist", ball_->getPosition(),
                                                      {0.5f, 0.5f}, 2)) {
        p->setLocalZOrder(100);
        p->setAutoRemoveOnFinish(true);
    }
    const int picture = grantPrize(slot);
    TC_INFO("%s: slot %d", kWhat, slot);
    if (picture >= 0 && picture < static_cast<int>(prizePictures_.size())) {
        if (engine::Node* shown = prizePictures_[static_cast<std::size_t>(picture)]) {
            shown->setScale(0.1f);
            shown->runAction(engine::Sequence::create(
                {engine::DelayTime::create(1.2f), engine::DelayTime::create(0.4167f), engine::Show::create(),
                 engine::ScaleTo::create(0.18f, 1.3f), engine::ScaleTo::create(0.18f, 1)}));
        }
    }
    playResultPanel();
}

int SceneJackpotDrop::grantPrize(int slot) {
    switch (slot) {
        case 0: ItemInventory::grant(kItemLightning, 1); return pictureFor(kItemLightning);
        case 1: LayerLives::addUnlimitedTime(kLivesPrizeSlot1); return kLongLivesPicture;
        case 2:
        case 6: CoinWallet::add(kCoinPrize); return kCoinPicture;
        case 3:
        case 5: {
            lastBooster_ = static_cast<int>(engine::Random::below(4));
            const auto item = static_cast<GameItem>(kItemLightning + lastBooster_);
            ItemInventory::grant(item, 1);
            return pictureFor(item);
        }
        case kShaftSlot: ItemInventory::grant(kItemRocket, 1); return pictureFor(kItemRocket);
        case 7: LayerLives::addUnlimitedTime(kLivesPrizeSlot7); return kShortLivesPicture;
        case 8: ItemInventory::grant(kItemHint, 1); return pictureFor(kItemHint);
        case kFreeDropSlot:
            addFreeDrops(1);
            runAfterDelay(this, [this] { refreshDropButtons(); }, 3);
            return kFreeDropPicture;
        default: return -1;
    }
}

void SceneJackpotDrop::playResultPanel() {
    if (!resultPanel_) return;
    if (ray_) {
        ray_->stopAllActions();
        ray_->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.5333f), engine::RotateBy::create(4, 720)}));
    }
    resultPanel_->stopAllActions();
    resultPanel_->setVisible(true);
    resultShown_ = true;
    resultPanel_->runAction(engine::Sequence::create({
        engine::Hide::create(),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { playJackpotFireworks(this); }),
        engine::DelayTime::create(0.5f),
        engine::Show::create(),
        engine::CallFunc::create([this] {
            playSoundEffect("aad_rat_pda");
            throwConfetti();
            moveCameraHome();
        }),
        engine::FadeIn::create(0.5f),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] {
            resetBall();
            if (resultClose_) resultClose_->setEnabled(true);
        }),
        engine::DelayTime::create(1),
        engine::FadeOut::create(0.5f),
        engine::CallFunc::create([this] { hideResultPanel(false); }),
    }));
}

void SceneJackpotDrop::hideResultPanel(bool fade) {
    if (!resultPanel_) return;
    if (resultClose_) resultClose_->setEnabled(false);
    resultPanel_->stopAllActions();
    if (!fade) {
        resultPanel_->setVisible(false);
        resultShown_ = false;
        return;
    }
    resultPanel_->runAction(engine::Sequence::create({engine::FadeOut::create(0.5f), engine::Hide::create(),
                                                      engine::CallFunc::create([this] { resultShown_ = false; })}));
}

void SceneJackpotDrop::throwConfetti() { throwJackpotConfetti(this, confettiRight_, kConfettiPieces); }

void SceneJackpotDrop::resetBall() {
    ball_->stopAllActions();
    if (engine::PhysicsBody* body = ballBody()) {
        body->setType(engine::BodyType::Dynamic);
        stopBall();
        body->setRotationEnabled(false);
        ball_->setPosition(kWaitingPoint);
        body->setPosition(ball_->worldPosition());
    } else {
        ball_->setPosition(kWaitingPoint);
    }
    ball_->setRotation(0);
    ball_->setVisible(true);
    busy_ = false;
    dropPaid_ = false;
    refreshDropButtons();
    setUsable(payButton_, true);
    setUsable(freeButton_, true);
    setUsable(closeButton_, true);
}

// --- the bonus bar, the video and the way out

void SceneJackpotDrop::pressBonus() {
    if (busy_ || closing_ || !bonusDue()) return;
    playSoundEffect("aad_far_if");
    setUsable(bonusButton_, false);
    const int old = bonusIndex();
    int next = old + 1;
    if (bonusBar_) bonusBar_->setPercent(bonusPercent(next));
    store().setInt(kBonusTimeKey, secondsNow());
    if (old > 2) {
        if (bonusBar_) bonusBar_->runAction(engine::ProgressTo::create(kBonusEmptySeconds, 0));
        next = 0;
        store().setInt(kBonusIndexKey, next);
        showResult(kFreeDropSlot);
        return;
    }
    store().setInt(kBonusIndexKey, next);
}

void SceneJackpotDrop::watchVideo() {
    if (busy_ || closing_ || !RewardedVideoBridge::isReady) return;
    playSoundEffect("aad_far_if");
    RewardedVideoBridge::request(kVideoJackpotDrop, &creditVideoWithoutScene);
}

void SceneJackpotDrop::close() {
    if (busy_ || closing_) return;
    closing_ = true;
    playSoundEffect("aad_abs_ghost");
    unscheduleUpdate();
    MainMapScene::enterFrom(kEnterFromMiniGame);
}
