/*
 * Turns JSON layout files into node trees and timelines in two stages: Parser checks a file
 * against the registered types and makes a Document, then build() walks that Document and creates
 * the nodes. Documents are cached in the shared State and not changed afterwards, so a second load
 * of the same name skips reading and parsing. A type is a set of functions (create, apply, adopt)
 * plus a field list; it must be registered before a file that uses it is parsed, since the lookup
 * happens then. Faults give a log line and a null result, and strict mode also counts them.
 */
#include "engine/layout.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/effects.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/widgets.h"

namespace engine {

namespace {

// Compares an entry with a bare key, so std::lower_bound can search the pairs without building a
// pair or a string for the key.
bool keyBefore(const std::pair<std::string, LayoutProps::Value>& entry, std::string_view key) {
    return std::string_view(entry.first) < key;
}

}  // namespace

// Keeps values_ sorted by key with each key once; find() depends on that order. With "image" and
// "size" present, setting "name" lands on "size" and is inserted before it, while setting "size"
// again overwrites the value in place.
void LayoutProps::set(std::string_view key, Value v) {
    auto it = std::lower_bound(values_.begin(), values_.end(), key, keyBefore);
    if (it != values_.end() && it->first == key)
        it->second = std::move(v);
    else
        values_.emplace(it, std::string(key), std::move(v));
}

const LayoutProps::Value* LayoutProps::find(std::string_view key) const {
    // lower_bound gives the first entry not before the key, which may be a different key or the
    // end, so both are ruled out before the address is taken. A later set() can shift or overwrite
    // entries, so the pointer must not be kept across one.
    auto it = std::lower_bound(values_.begin(), values_.end(), key, keyBefore);
    return it != values_.end() && it->first == key ? &it->second : nullptr;
}

// Converting a double outside int's range is undefined in C++, so the value is clamped before the
// cast. The cast cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
int LayoutProps::getInt(std::string_view key, int def) const {
    // Whole-number fields are checked against their range; this guards types with wider ones.
    return static_cast<int>(std::clamp(getNumber(key, def), -2147483648.0, 2147483647.0));
}

namespace {

using Kind = LayoutFieldKind;

// Fields every node has; "type" and "children" are read apart. Parser::readCommon keeps them by their
// place in this list.
const std::vector<LayoutField>& commonFields() {
    // The order is part of the contract with readCommon's switch: "name" is 0, "opacity" is 8,
    // "userData" is 11. A field put in the middle moves the later ones to other cases, so add new
    // ones at the end together with a new case. For Pair fields the limits hold for both numbers,
    // so "size" refuses a negative width or height.
    static const std::vector<LayoutField> fields = {
        {"name", Kind::String},
        {"tag", Kind::Int, -2147483648.0, 2147483647.0},
        {"position", Kind::Pair},
        {"size", Kind::Pair, 0},
        {"anchor", Kind::Pair},
        {"scale", Kind::Scale},
        {"rotation", Kind::Number},
        {"visible", Kind::Bool},
        {"opacity", Kind::Int, 0, 255},
        {"color", Kind::Color},
        {"zorder", Kind::Int, -1000000, 1000000},
        {"userData", Kind::String},
    };
    return fields;
}

// The fields every node type has, read out of the props once when the file is parsed, so that each
// build of a cached layout sets them without looking anything up.
struct CommonFields {
    // An empty optional means the file did not give the field, and applyCommon then leaves what
    // the type's create and apply set. This keeps "visible": false or "tag": 0 distinct from no
    // value.
    std::optional<int> tag, opacity, zorder;
    std::optional<Vec2> size, anchor, position, scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<Color3B> color;
    std::optional<std::string> userData;
};

// The parsed form of one node with its children. The shared pointer keeps the type usable after
// the same name is registered again or the registry is reset. props holds the common fields as
// well as the type's own, so an apply function can read "size" before applyCommon sets it.
struct NodeDraft {
    std::shared_ptr<const LayoutType> type;
    LayoutProps props;
    std::string name;
    // Tells a name given as "" from no name at all; applyCommon calls setName only when this is
    // set.
    bool named = false;
    CommonFields common;
    std::vector<NodeDraft> children;
};

// What one layout file parses to. It is held as const once cached and shared by pointer: loadNode
// builds from root as often as asked, and loadTimeline hands the same timeline data to each
// Timeline it creates.
struct Document {
    NodeDraft root;
    std::shared_ptr<const TimelineData> timeline;
};

struct State {
    // std::less<> lets parseNode look a type up by string_view without making a string for it.
    std::map<std::string, std::shared_ptr<const LayoutType>, std::less<>> types;
    // The key is the name as the caller gave it, not the result of fileOf. The same file asked for
    // as "a.csb" and as "layouts/a.json" is therefore parsed and kept twice.
    std::map<std::string, std::shared_ptr<const Document>> cache;
    bool strict = false;
    int strictFailures = 0;
};

void registerBuiltins(State& s);

State& state() {
    // Made on first use. The builtins go into a local State passed by reference, because calling
    // state() from inside its own initializer would re-enter the static's initialization, which is
    // undefined.
    static State s = [] {
        State st;
        registerBuiltins(st);
        return st;
    }();
    return s;
}

// Adds a type or replaces the one with the same name. Drafts parsed earlier hold their own
// pointer, so they go on building with the type they were parsed against.
void addType(State& s, LayoutType type) {
    // Copied first, because the type is moved from in the next statement.
    std::string name = type.name;
    s.types[name] = std::make_shared<const LayoutType>(std::move(type));
}

// --- the engine's own types

template <class T>
T* as(Node* n) {
    // An unchecked cast. It holds because build() passes each apply and adopt function the node
    // that the same type's create returned; a type that pairs a create with another class's apply
    // would break it.
    return static_cast<T*>(n);
}

Size sizeOf(Vec2 v) { return Size(v.x, v.y); }

float floatOf(const LayoutProps& p, std::string_view key, float def) {
    return static_cast<float>(p.getNumber(key, def));
}

// Fields every widget has, before the type's own.
std::vector<LayoutField> widgetFields(std::vector<LayoutField> own) {
    own.insert(own.begin(), {{"touchEnabled", Kind::Bool}, {"enabled", Kind::Bool}});
    return own;
}

// The first step of each widget type's apply. A field the layout leaves out is not touched, so the
// widget keeps the state it was created with.
void applyWidget(Node* n, const LayoutProps& p) {
    auto* w = as<Widget>(n);
    if (p.has("touchEnabled")) w->setTouchEnabled(p.getBool("touchEnabled"));
    if (p.has("enabled")) w->setEnabled(p.getBool("enabled"));
}

// Shared by Label and Text. The lower limit of 1 stops a zero or negative size at parsing, with an
// error line naming the field, before it can reach a setter that refuses such sizes.
const LayoutField kFontSize{"fontSize", Kind::Number, 1, 1000};

// Runs on first use of the state and again in reset(). In each entry create makes the bare node,
// apply sets the type's own fields, and adopt, where there is one, decides where a child goes.
// Fields listed here are also the ones the parser accepts, so a field read in apply but not listed
// can never be present.
void registerBuiltins(State& s) {
    addType(s, {.name = "Node", .create = [](const LayoutProps&) { return Node::create(); }});

    addType(s, {.name = "Sprite",
                .create = [](const LayoutProps&) -> Node* { return Sprite::create(); },
                .fields = {{"image", Kind::String}, {"frame", Kind::String}},
                .apply = [](Node* n, const LayoutProps& p) {
                    // When a layout gives both, "frame" wins and "image" is ignored.
                    if (p.has("frame"))
                        as<Sprite>(n)->setSpriteFrame(p.getString("frame"));
                    else if (p.has("image"))
                        as<Sprite>(n)->setTexture(p.getString("image"));
                }});

    // Opaque black unless the layout says otherwise; the visible size unless it gives one.
    addType(s, {.name = "LayerColor",
                .create = [](const LayoutProps&) -> Node* { return LayerColor::create(Color4B(0, 0, 0, 255)); }});

    addType(s, {.name = "Label",
                .create = [](const LayoutProps&) -> Node* { return Label::create(); },
                .fields = {{"text", Kind::String},
                           {"font", Kind::String},
                           kFontSize,
                           {"align", Kind::Choice, 0, 0, {"left", "center", "right"}},
                           {"dimensions", Kind::Pair, 0}},
                .apply = [](Node* n, const LayoutProps& p) {
                    auto* l = as<Label>(n);
                    // A font makes the label a TTF label, and without "fontSize" the label's
                    // present size goes into the config, so naming just a font does not change the
                    // size. A size alone leaves the label's kind as it is.
                    if (p.has("font"))
                        l->setTTFConfig({p.getString("font"), floatOf(p, "fontSize", l->getFontSize())});
                    else if (p.has("fontSize"))
                        l->setFontSize(floatOf(p, "fontSize", 0));
                    // A zero leaves that side to the text: [300, 0] wraps lines at 300 and lets
                    // the height follow the number of lines.
                    if (p.has("dimensions")) {
                        Vec2 d = p.getPair("dimensions");
                        l->setDimensions(d.x, d.y);
                    }
                    if (p.has("align")) {
                        std::string a = p.getString("align");
                        // The parser has already limited the value to the three listed names, so
                        // the last branch stands for "left".
                        l->setHorizontalAlignment(a == "center"  ? TextHAlignment::Center
                                                  : a == "right" ? TextHAlignment::Right
                                                                 : TextHAlignment::Left);
                    }
                    if (p.has("text")) l->setString(p.getString("text"));
                }});

    addType(s, {.name = "Panel",
                .create = [](const LayoutProps&) -> Node* { return Widget::create(); },
                .fields = widgetFields({}),
                .apply = applyWidget});

    addType(s, {.name = "Text",
                .create = [](const LayoutProps&) -> Node* { return Text::create(); },
                .fields = widgetFields({{"text", Kind::String}, {"font", Kind::String}, kFontSize,
                                        {"textArea", Kind::Pair, 0}}),
                .apply = [](Node* n, const LayoutProps& p) {
                    applyWidget(n, p);
                    auto* t = as<Text>(n);
                    if (p.has("font")) t->setFontName(p.getString("font"));
                    if (p.has("fontSize")) t->setFontSize(floatOf(p, "fontSize", 0));
                    if (p.has("textArea")) t->setTextAreaSize(sizeOf(p.getPair("textArea")));
                    if (p.has("text")) t->setString(p.getString("text"));
                }});

    // A child Text named "Text" becomes the button's title in place of the one made with it.
    addType(s, {.name = "Button",
                .create = [](const LayoutProps&) -> Node* { return Button::create(); },
                .fields = widgetFields({{"normal", Kind::String},
                                        {"pressed", Kind::String},
                                        {"disabled", Kind::String},
                                        {"titleText", Kind::String},
                                        {"titleFont", Kind::String},
                                        {"titleFontSize", Kind::Number, 1, 1000},
                                        {"titleColor", Kind::Color}}),
                .apply = [](Node* n, const LayoutProps& p) {
                    applyWidget(n, p);
                    auto* b = as<Button>(n);
                    // Called on every build with all three names, unlike the fields below, which
                    // are set just when the layout gives them.
                    b->loadTextures(p.getString("normal"), p.getString("pressed"), p.getString("disabled"));
                    if (p.has("titleFont")) b->setTitleFontName(p.getString("titleFont"));
                    if (p.has("titleFontSize")) b->setTitleFontSize(floatOf(p, "titleFontSize", 0));
                    if (p.has("titleColor")) b->setTitleColor(p.getColor("titleColor"));
                    if (p.has("titleText")) b->setTitleText(p.getString("titleText"));
                },
                .adopt = [](Node* self, Node* child) {
                    // Both the class and the name must match: a Label named "Text", or a Text with
                    // another name, is added as an ordinary child. The name can be tested here
                    // because build() finishes a child, with applyCommon, before the parent adopts
                    // it.
                    auto* title = dynamic_cast<Text*>(child);
                    if (title && child->getName() == "Text")
                        as<Button>(self)->setTitleRenderer(title);
                    else
                        self->addChild(child);
                }});

    addType(s, {.name = "ImageView",
                .create = [](const LayoutProps&) -> Node* { return ImageView::create(); },
                .fields = widgetFields({{"image", Kind::String}, {"frame", Kind::String}}),
                .apply = [](Node* n, const LayoutProps& p) {
                    applyWidget(n, p);
                    if (p.has("frame"))
                        as<ImageView>(n)->loadTexture(p.getString("frame"), TextureSource::Frame);
                    else if (p.has("image"))
                        as<ImageView>(n)->loadTexture(p.getString("image"), TextureSource::File);
                }});

    addType(s, {.name = "LoadingBar",
                .create = [](const LayoutProps&) -> Node* { return LoadingBar::create(); },
                .fields = widgetFields({{"image", Kind::String},
                                        {"percent", Kind::Number, 0, 100},
                                        {"direction", Kind::Choice, 0, 0, {"left", "right"}}}),
                .apply = [](Node* n, const LayoutProps& p) {
                    applyWidget(n, p);
                    auto* bar = as<LoadingBar>(n);
                    if (p.has("image")) bar->loadTexture(p.getString("image"));
                    if (p.has("percent")) bar->setPercent(floatOf(p, "percent", 0));
                    if (p.has("direction"))
                        bar->setDirection(p.getString("direction") == "right" ? LoadingBarDirection::Right
                                                                              : LoadingBarDirection::Left);
                }});

    addType(s, {.name = "TextBMFont",
                .create = [](const LayoutProps&) -> Node* { return TextBMFont::create(); },
                .fields = widgetFields({{"text", Kind::String}, {"font", Kind::String}}),
                .apply = [](Node* n, const LayoutProps& p) {
                    applyWidget(n, p);
                    auto* t = as<TextBMFont>(n);
                    if (p.has("font")) t->setFontFile(p.getString("font"));
                    if (p.has("text")) t->setString(p.getString("text"));
                }});

    addType(s, {.name = "CheckBox",
                .create = [](const LayoutProps&) -> Node* { return CheckBox::create(); },
                .fields = widgetFields({{"background", Kind::String}, {"cross", Kind::String},
                                        {"selected", Kind::Bool}}),
                .apply = [](Node* n, const LayoutProps& p) {
                    applyWidget(n, p);
                    auto* c = as<CheckBox>(n);
                    c->loadTextures(p.getString("background"), p.getString("cross"));
                    if (p.has("selected")) c->setSelected(p.getBool("selected"));
                }});

    // The layout's children go into the inner container.
    addType(s, {.name = "ScrollView",
                .create = [](const LayoutProps&) -> Node* { return ScrollView::create(); },
                .fields = widgetFields({{"innerSize", Kind::Pair, 0},
                                        {"direction", Kind::Choice, 0, 0, {"none", "vertical", "horizontal", "both"}}}),
                .apply = [](Node* n, const LayoutProps& p) {
                    applyWidget(n, p);
                    // applyCommon sets the size too, but it runs after apply, which would be too
                    // late for the inner size set below. That is why this type reads the common
                    // field "size" itself.
                    auto* v = as<ScrollView>(n);
                    // The inner size is measured against the view's.
                    if (p.has("size")) v->setContentSize(sizeOf(p.getPair("size")));
                    if (p.has("innerSize")) v->setInnerContainerSize(sizeOf(p.getPair("innerSize")));
                    if (p.has("direction")) {
                        std::string d = p.getString("direction");
                        // As for the label's alignment, the parser admits just the listed names,
                        // so the final branch stands for "vertical".
                        v->setDirection(d == "none"         ? ScrollDirection::None
                                        : d == "horizontal" ? ScrollDirection::Horizontal
                                        : d == "both"       ? ScrollDirection::Both
                                                            : ScrollDirection::Vertical);
                    }
                },
                .adopt = [](Node* self, Node* child) { as<ScrollView>(self)->getInnerContainer()->addChild(child); }});

    // The file is an argument of create, so it is read there and no apply is needed. Being
    // required, a layout without it fails to parse instead of failing at build time.
    addType(s, {.name = "Particle",
                .create = [](const LayoutProps& p) -> Node* { return ParticleSystem::create(p.getString("file")); },
                .fields = {{.name = "file", .kind = Kind::String, .required = true}}});

    addType(s, {.name = "Skeleton",
                .create = [](const LayoutProps& p) -> Node* {
                    return SkeletonAnimation::create(p.getString("file"), p.getString("atlas"));
                },
                .fields = {{.name = "file", .kind = Kind::String, .required = true},
                           {"atlas", Kind::String},
                           {"animation", Kind::String},
                           {"loop", Kind::Bool}},
                .apply = [](Node* n, const LayoutProps& p) {
                    // The animation goes on track 0 and repeats unless "loop" is false. "loop"
                    // without "animation" is accepted and has no effect.
                    if (p.has("animation"))
                        as<SkeletonAnimation>(n)->setAnimation(0, p.getString("animation"), p.getBool("loop", true));
                }});

    // Shows a sprite of "image" or "frame" (an empty one without either).
    addType(s, {.name = "ProgressTimer",
                .create = [](const LayoutProps& p) -> Node* {
                    // The timer takes its sprite when it is created, so "image" and "frame" are
                    // read here and not in apply. If no sprite can be made the result is null, and
                    // build() reports that it cannot make the node.
                    Sprite* sprite = Sprite::create();
                    if (sprite && p.has("frame"))
                        sprite->setSpriteFrame(p.getString("frame"));
                    else if (sprite && p.has("image"))
                        sprite->setTexture(p.getString("image"));
                    return sprite ? ProgressTimer::create(sprite) : nullptr;
                },
                .fields = {{"image", Kind::String},
                           {"frame", Kind::String},
                           {"percent", Kind::Number, 0, 100},
                           {"progressType", Kind::Choice, 0, 0, {"radial", "bar"}},
                           {"midpoint", Kind::Pair},
                           {"barChangeRate", Kind::Pair, 0, 1},
                           {"reverse", Kind::Bool}},
                .apply = [](Node* n, const LayoutProps& p) {
                    auto* t = as<ProgressTimer>(n);
                    if (p.has("progressType"))
                        t->setType(p.getString("progressType") == "bar" ? ProgressTimer::Type::Bar
                                                                        : ProgressTimer::Type::Radial);
                    if (p.has("midpoint")) t->setMidpoint(p.getPair("midpoint"));
                    if (p.has("barChangeRate")) t->setBarChangeRate(p.getPair("barChangeRate"));
                    if (p.has("reverse")) t->setReverseDirection(p.getBool("reverse"));
                    if (p.has("percent")) t->setPercentage(floatOf(p, "percent", 0));
                }});
}

// ---------------------------------------------------------------- parsing

const char* kindText(const LayoutField& f) {
    // These texts follow the word "expected" in an error line and are followed by rangeText, so a
    // percent of 150 reads "expected a number in 0..100".
    switch (f.kind) {
        case Kind::Bool: return "true or false";
        case Kind::Int: return "a whole number";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Pair: return "[a, b] numbers";
        case Kind::Color: return "[r, g, b] whole numbers 0..255";
        case Kind::Scale: return "a number or [sx, sy]";
        case Kind::Choice: return "one of the names listed for it";
    }
    return "?";
}

// The blocks of one parse's JSON tree: taken one after another out of a few large chunks, all let go at
// once when the parse ends, so a tree of many small items costs a few allocations only.
class JsonArena {
public:
    JsonArena() = default;
    // The arena owns its chunks; a copy would free them a second time.
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;
    ~JsonArena() {
        for (void* c : chunks_) std::free(c);
    }
    void* take(std::size_t size) {
        // Rounds up to a multiple of kAlign so the next block starts aligned for any standard
        // type. With a kAlign of 16, a request for 1 byte takes 16 and one for 17 takes 32.
        size = (size + kAlign - 1) / kAlign * kAlign;
        // Before the first chunk both pointers are null, so the room left is 0 and a chunk is
        // made. When a request does not fit, the rest of the current chunk is given up: with 10 KB
        // of 16 KB used, a request for 8 KB opens a new chunk and leaves 6 KB unused. A request
        // larger than kChunkBytes gets a chunk of exactly its size.
        if (size > static_cast<std::size_t>(end_ - next_)) {
            const std::size_t bytes = std::max(kChunkBytes, size);
            auto* chunk = static_cast<unsigned char*>(std::malloc(bytes));
            // A null makes cJSON give up the parse, so parse() reports an error. The arena's
            // pointers are unchanged at this point.
            if (!chunk) return nullptr;
            chunks_.push_back(chunk);
            next_ = chunk;
            end_ = chunk + bytes;
        }
        void* p = next_;
        next_ += size;
        return p;
    }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kChunkBytes = 16 * 1024;
    std::vector<void*> chunks_;
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
};

// Set only on the thread that parses, only while it parses a layout: cJSON's hooks are process-wide.
thread_local JsonArena* parseArena = nullptr;

// Another thread using cJSON during a parse also gets here, since the hooks are process-wide. Its
// own parseArena is null, so it falls through to malloc and never shares this unsynchronized
// arena.
void* arenaMalloc(std::size_t size) { return parseArena ? parseArena->take(size) : std::malloc(size); }
// A block of the arena goes with the arena.
void arenaFree(void* p) {
    // On the parsing thread this does nothing, because a block inside a chunk is not something
    // free() may be given. Elsewhere the block came from malloc and is freed as usual.
    if (!parseArena) std::free(p);
}

// cJSON allocates out of the arena while this lives; then back to the C library's own functions.
class ArenaHooks {
public:
    // One at a time on a thread: the destructor sets parseArena to null and does not bring back an
    // earlier arena, so nested use would leave the outer parse without its own.
    explicit ArenaHooks(JsonArena& arena) {
        parseArena = &arena;
        cJSON_Hooks hooks{arenaMalloc, arenaFree};
        cJSON_InitHooks(&hooks);
    }
    ArenaHooks(const ArenaHooks&) = delete;
    ArenaHooks& operator=(const ArenaHooks&) = delete;
    ~ArenaHooks() {
        // A null argument makes cJSON use malloc and free again.
        cJSON_InitHooks(nullptr);
        parseArena = nullptr;
    }
};

// Where a node or field lies in its file, for an error line; made into text only when something fails.
struct ParsePath {
    // Points into the caller's stack frame, and key views text in the JSON tree or a literal. A
    // path is therefore valid only during the call it is passed to and must not be stored.
    const ParsePath* parent = nullptr;
    std::string_view key;  // "/key" after the parent's text (the whole text at the top)
    int index = -1;        // "[index]" after the parent's text, when there is no key
    std::string text() const {
        // Builds the text from the top down. The chain "root", "children", index 2, "size" gives
        // "root/children[2]/size".
        if (!parent) return std::string(key);
        std::string t = parent->text();
        if (index >= 0)
            t += "[" + std::to_string(index) + "]";
        else {
            t += '/';
            t += key;
        }
        return t;
    }
};

// Serves one file and one parse: error_ is not cleared, so a reused parser would go on reporting
// its first fault. The methods return false, or null for parse(), as soon as something is wrong,
// and the half-filled Document is dropped.
class Parser {
public:
    explicit Parser(const std::string& file) : file_(file) {}

    // Sets the one error of this parse; later faults are not reported. The place and the fault may
    // quote names and values of the file, so they are escaped for the log.
    bool fail(const std::string& where, const std::string& what) {
        if (error_.empty())
            error_ = "layout \"" + printable(file_) + "\": " + printable(where, 240) + ": " + printable(what, 240);
        // Always false, so that a caller can record the fault and leave with "return fail(...)".
        return false;
    }
    const std::string& error() const { return error_; }

    std::shared_ptr<Document> parse(const std::string& text) {
        // cJSON works on zero-terminated text and would take a zero byte in the middle for the
        // end, letting whatever follows go unread. This check comes first so that such a file is
        // refused.
        if (std::memchr(text.data(), '\0', text.size())) {
            auto at = static_cast<const char*>(std::memchr(text.data(), '\0', text.size())) - text.data();
            fail("byte " + std::to_string(at), "bad JSON (a zero byte)");
            return nullptr;
        }
        JsonArena arena;  // holds the tree; it goes after the hooks are undone
        ArenaHooks hooks(arena);
        const char* end = nullptr;
        // The last argument asks cJSON to insist on the terminating zero right after the value,
        // apart from white space; the size + 1 puts that zero within the given length. A file such
        // as "{} x" is thus an error.
        cJSON* json = cJSON_ParseWithLengthOpts(text.c_str(), text.size() + 1, &end, 1);
        if (!json) {
            long at = end ? static_cast<long>(end - text.c_str()) : 0;
            fail("byte " + std::to_string(at), "bad JSON");
            return nullptr;
        }
        auto doc = std::make_shared<Document>();
        // The tree is not deleted item by item, since its memory goes with the arena. This works
        // because the Document copies each string it keeps and holds no pointer into the tree.
        if (!parseDocument(json, *doc)) return nullptr;
        return doc;
    }

private:
    bool parseDocument(const cJSON* json, Document& doc) {
        if (!cJSON_IsObject(json)) return fail("top", "expected an object");
        const cJSON* version = nullptr;
        const cJSON* root = nullptr;
        const cJSON* timeline = nullptr;
        for (const cJSON* it = json->child; it; it = it->next) {
            std::string key = it->string;
            // A second field of the same name fails the "not seen yet" test and runs on to the
            // last branch, which is how repeats are caught along with unknown names.
            if (key == "version" && !version) version = it;
            else if (key == "root" && !root) root = it;
            else if (key == "timeline" && !timeline) timeline = it;
            else return fail(key, "unknown or repeated field");
        }
        if (!version) return fail("version", "missing");
        if (!cJSON_IsNumber(version) || version->valuedouble != 1) return fail("version", "must be 1");
        if (!root) return fail("root", "missing");
        // The root must be parsed before the timeline, because each track's node path is checked
        // against the names in it.
        if (!parseNode(root, ParsePath{nullptr, "root"}, doc.root)) return false;
        // Made even when the file has no timeline, so loadTimeline passes on empty data and not a
        // null pointer.
        auto data = std::make_shared<TimelineData>();
        if (timeline && !parseTimeline(timeline, doc.root, *data)) return false;
        doc.timeline = std::move(data);
        return true;
    }

    // where() gives the place of the value for an error line.
    template <class Where>
    bool parseValue(const cJSON* v, const LayoutField& f, const Where& where, LayoutProps::Value& out) {
        // Tests one number against the field's limits, both inclusive. isfinite is needed because
        // JSON text like 1e999 is read as infinity, which would pass a field without an upper
        // limit. For a pair it is called on each element.
        auto number = [&](const cJSON* n, bool whole, double& d) {
            if (!cJSON_IsNumber(n) || !std::isfinite(n->valuedouble)) return false;
            d = n->valuedouble;
            if (whole && d != std::floor(d)) return false;
            return d >= f.min && d <= f.max;
        };
        // where() is called here, on failure, so a valid value costs no path text.
        auto bad = [&] { return fail(where(), std::string("expected ") + kindText(f) + rangeText(f)); };
        switch (f.kind) {
            case Kind::Bool:
                if (!cJSON_IsBool(v)) return bad();
                out = cJSON_IsTrue(v) != 0;
                return true;
            case Kind::Int:
            case Kind::Number: {
                double d;
                if (!number(v, f.kind == Kind::Int, d)) return bad();
                // Whole numbers are stored as double too, which holds each 32-bit integer exactly.
                // Readers such as getInt and readCommon convert them back.
                out = d;
                return true;
            }
            case Kind::String:
                if (!cJSON_IsString(v)) return bad();
                out = std::string(v->valuestring);
                return true;
            case Kind::Choice:
                if (!cJSON_IsString(v)) return bad();
                for (const auto& c : f.choices)
                    if (c == v->valuestring) {
                        out = c;
                        return true;
                    }
                return fail(where(), std::string("unknown value \"") + v->valuestring + "\"");
            case Kind::Scale:
                // A single number counts for both axes: 1.5 becomes (1.5, 1.5). An array falls
                // through to the pair case, and anything else fails there with the text for a
                // scale.
                if (cJSON_IsNumber(v)) {
                    double d;
                    if (!number(v, false, d)) return bad();
                    out = Vec2(static_cast<float>(d), static_cast<float>(d));
                    return true;
                }
                [[fallthrough]];
            case Kind::Pair: {
                double a, b;
                // The order of the tests matters: the count of 2 must be known before child and
                // child->next are followed.
                if (!cJSON_IsArray(v) || cJSON_GetArraySize(v) != 2 || !number(v->child, false, a) ||
                    !number(v->child->next, false, b))
                    return bad();
                out = Vec2(static_cast<float>(a), static_cast<float>(b));
                return true;
            }
            case Kind::Color: {
                // Exactly three elements are required before the loop, which keeps i inside c[3]
                // and leaves no element of c unset. The limits 0..255 are fixed here; the field's
                // own min and max are not used for colors.
                if (!cJSON_IsArray(v) || cJSON_GetArraySize(v) != 3) return bad();
                int c[3];
                int i = 0;
                for (const cJSON* e = v->child; e; e = e->next, ++i) {
                    if (!cJSON_IsNumber(e) || e->valuedouble != std::floor(e->valuedouble) ||
                        e->valuedouble < 0 || e->valuedouble > 255)
                        return bad();
                    c[i] = static_cast<int>(e->valuedouble);
                }
                out = Color3B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
                return true;
            }
        }
        return bad();
    }

    static std::string rangeText(const LayoutField& f) {
        if (f.kind == Kind::Color || f.kind == Kind::Bool || f.kind == Kind::String || f.kind == Kind::Choice)
            return "";
        // Limits beyond a billion count as "no limit" and are not printed, so an error for "tag",
        // which has the whole int range, says just "a whole number", while one for "opacity" adds
        // " in 0..255".
        bool lo = f.min > -1e9, hi = f.max < 1e9;
        auto num = [](double d) {
            std::string s = formatText("%g", d);
            return s;
        };
        if (lo && hi) return " in " + num(f.min) + ".." + num(f.max);
        if (lo) return " of at least " + num(f.min);
        if (hi) return " of at most " + num(f.max);
        return "";
    }

    bool parseNode(const cJSON* json, const ParsePath& path, NodeDraft& draft) {
        auto under = [&](std::string_view key) { return path.text() + "/" + std::string(key); };
        if (!cJSON_IsObject(json)) return fail(path.text(), "expected a node object");
        // Looked up ahead of the loop, because the fields below are checked against the type and
        // JSON members may come in any order. The loop then passes over "type" and uses it just to
        // catch a repeat.
        const cJSON* type = cJSON_GetObjectItemCaseSensitive(json, "type");
        if (!type) return fail(under("type"), "missing");
        if (!cJSON_IsString(type)) return fail(under("type"), "expected a string");
        auto& types = state().types;
        auto entry = types.find(std::string_view(type->valuestring));
        if (entry == types.end()) return fail(under("type"), std::string("unknown type \"") + type->valuestring + "\"");
        draft.type = entry->second;

        bool sawType = false, sawChildren = false;
        for (const cJSON* it = json->child; it; it = it->next) {
            const std::string_view key = it->string;
            const ParsePath at{&path, key};
            if (key == "type") {
                if (sawType) return fail(at.text(), "repeated field");
                sawType = true;
                continue;
            }
            if (key == "children") {
                if (sawChildren) return fail(at.text(), "repeated field");
                sawChildren = true;
                if (!cJSON_IsArray(it)) return fail(at.text(), "expected a list of nodes");
                draft.children.reserve(static_cast<std::size_t>(cJSON_GetArraySize(it)));
                int i = 0;
                for (const cJSON* c = it->child; c; c = c->next, ++i) {
                    // The new draft is filled in place. The reference to it stays valid during the
                    // recursion, since parsing a child adds to the child's own list and not to
                    // this one.
                    draft.children.emplace_back();
                    if (!parseNode(c, ParsePath{&at, {}, i}, draft.children.back())) return false;
                }
                continue;
            }
            const std::vector<LayoutField>& common = commonFields();
            // Common fields are searched first, so a type that lists a field with a common name
            // never has its own kind or limits applied to it.
            const LayoutField* field = findField(common, key);
            const bool isCommon = field != nullptr;
            if (!field) field = findField(draft.type->fields, key);
            if (!field) return fail(at.text(), "unknown field for a " + draft.type->name);
            if (draft.props.has(key)) return fail(at.text(), "repeated field");
            LayoutProps::Value v;
            if (!parseValue(it, *field, [&] { return at.text(); }, v)) return false;
            // The field's place in commonFields() is worked out from its address, which is why
            // isCommon must be true here. This must also come before the next statement, which
            // moves v away.
            if (isCommon) readCommon(draft, static_cast<std::size_t>(field - common.data()), v);
            draft.props.set(key, std::move(v));
        }
        // Checked after the loop, when each member has been seen, because a required field may
        // stand last.
        for (const auto& f : draft.type->fields)
            if (f.required && !draft.props.has(f.name)) return fail(under(f.name), "missing");
        return true;
    }

    // Keeps a common field in its typed place as it is parsed; index is its place in commonFields().
    static void readCommon(NodeDraft& draft, std::size_t index, const LayoutProps::Value& v) {
        CommonFields& c = draft.common;
        auto whole = [&] { return static_cast<int>(std::clamp(std::get<double>(v), -2147483648.0, 2147483647.0)); };
        // Each case relies on the alternative parseValue stores for that field's kind: double for
        // Int and Number, Vec2 for Pair and Scale. std::get throws on a mismatch, so changing a
        // kind in commonFields() needs a change here.
        switch (index) {
            case 0:
                draft.named = true;
                draft.name = std::get<std::string>(v);
                break;
            case 1: c.tag = whole(); break;
            case 2: c.position = std::get<Vec2>(v); break;
            case 3: c.size = std::get<Vec2>(v); break;
            case 4: c.anchor = std::get<Vec2>(v); break;
            case 5: c.scale = std::get<Vec2>(v); break;
            case 6: c.rotation = static_cast<float>(std::get<double>(v)); break;
            case 7: c.visible = std::get<bool>(v); break;
            case 8: c.opacity = whole(); break;
            case 9: c.color = std::get<Color3B>(v); break;
            case 10: c.zorder = whole(); break;
            case 11: c.userData = std::get<std::string>(v); break;
            default: break;
        }
    }

    static const LayoutField* findField(const std::vector<LayoutField>& fields, std::string_view key) {
        for (const auto& f : fields)
            if (f.name == key) return &f;
        return nullptr;
    }

    // Follows a path such as "panel/title" through the drafts: "panel" is sought among the root's
    // children, then "title" among that node's. The root's own name is not part of the path, and
    // the first child with a matching name is taken, so a later sibling with the same name cannot
    // be reached.
    static const NodeDraft* specByPath(const NodeDraft& root, const std::string& path) {
        const NodeDraft* at = &root;
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            const std::string_view part =
                std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const NodeDraft* next = nullptr;
            for (const auto& c : at->children)
                if (c.name == part) {
                    next = &c;
                    break;
                }
            if (!next) return nullptr;
            at = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }

    // A place for an error line: text, or a function that makes it.
    static std::string placeOf(const std::string& place) { return place; }
    // Needed for string literals: without it they would match the template below better than the
    // std::string overload, and calling a literal does not compile.
    static std::string placeOf(const char* place) { return place; }
    template <class Where>
    static std::string placeOf(const Where& where) {
        return where();
    }

    template <class Where>
    bool frameNumber(const cJSON* v, int last, const Where& at, int& out) {
        // Frames count from 0 and the last one is included, so a timeline of 60 frames accepts 60
        // but not 61 or 1.5.
        if (!cJSON_IsNumber(v) || v->valuedouble != std::floor(v->valuedouble) || v->valuedouble < 0 ||
            v->valuedouble > last)
            return fail(placeOf(at), "expected a frame number in 0.." + std::to_string(last));
        out = static_cast<int>(v->valuedouble);
        return true;
    }

    bool parseTimeline(const cJSON* json, const NodeDraft& root, TimelineData& data) {
        if (!cJSON_IsObject(json)) return fail("timeline", "expected an object");
        const cJSON* frames = nullptr;
        const cJSON* ranges = nullptr;
        const cJSON* tracks = nullptr;
        for (const cJSON* it = json->child; it; it = it->next) {
            std::string key = it->string;
            if (key == "frames" && !frames) frames = it;
            else if (key == "ranges" && !ranges) ranges = it;
            else if (key == "tracks" && !tracks) tracks = it;
            else return fail("timeline/" + key, "unknown or repeated field");
        }
        if (!frames) return fail("timeline/frames", "missing");
        // Read before the ranges and tracks, whatever their order in the file, because data.frames
        // is the upper limit for their frame numbers.
        if (!frameNumber(frames, 1000000, "timeline/frames", data.frames)) return false;
        if (ranges) {
            if (!cJSON_IsObject(ranges)) return fail("timeline/ranges", "expected an object of [from, to]");
            for (const cJSON* r = ranges->child; r; r = r->next) {
                std::string at = std::string("timeline/ranges/") + r->string;
                // JSON allows repeated member names, and the assignment below would silently keep
                // the last one.
                if (data.ranges.count(r->string)) return fail(at, "repeated range");
                int from, to;
                if (!cJSON_IsArray(r) || cJSON_GetArraySize(r) != 2) return fail(at, "expected [from, to]");
                if (!frameNumber(r->child, data.frames, at, from) ||
                    !frameNumber(r->child->next, data.frames, at, to))
                    return false;
                // A range may start and end on the same frame.
                if (to < from) return fail(at, "ends before it starts");
                data.ranges[r->string] = {from, to};
            }
        }
        if (tracks) {
            if (!cJSON_IsArray(tracks)) return fail("timeline/tracks", "expected a list of tracks");
            int i = 0;
            for (const cJSON* t = tracks->child; t; t = t->next, ++i) {
                data.tracks.emplace_back();
                if (!parseTrack(t, "timeline/tracks[" + std::to_string(i) + "]", root, data.frames,
                                data.tracks.back()))
                    return false;
            }
        }
        return true;
    }

    bool parseTrack(const cJSON* json, const std::string& path, const NodeDraft& root, int last,
                    TimelineTrack& track) {
        using P = TimelineTrack::Property;
        if (!cJSON_IsObject(json)) return fail(path, "expected a track object");
        const cJSON* node = nullptr;
        const cJSON* property = nullptr;
        const cJSON* keys = nullptr;
        for (const cJSON* it = json->child; it; it = it->next) {
            std::string key = it->string;
            if (key == "node" && !node) node = it;
            else if (key == "property" && !property) property = it;
            else if (key == "keys" && !keys) keys = it;
            else return fail(path + "/" + key, "unknown or repeated field");
        }
        if (!node || !cJSON_IsString(node)) return fail(path + "/node", "expected a node path");
        track.node = node->valuestring;
        // An empty path means the root itself. It skips the search, which would look for a child
        // with an empty name.
        if (!track.node.empty() && !specByPath(root, track.node))
            return fail(path + "/node", "no node \"" + track.node + "\" in this layout");
        static const std::map<std::string, P> properties = {{"position", P::Position},
                                                             {"scale", P::Scale},
                                                             {"rotation", P::Rotation},
                                                             {"opacity", P::Opacity},
                                                             {"visible", P::Visible}};
        // property may be null here if the track has none; cJSON's type tests return false for
        // null, so a missing, non-string or unknown property all end in the same error. The test
        // on keys below relies on this too.
        auto prop = cJSON_IsString(property) ? properties.find(property->valuestring) : properties.end();
        if (prop == properties.end())
            return fail(path + "/property", "expected position, scale, rotation, opacity or visible");
        track.property = prop->second;
        // A nameless field describing the key's value, so that keys go through the same parseValue
        // checks as node fields: an opacity key outside 0..255 is refused, and a scale key may be
        // one number or a pair.
        LayoutField valueField = [&]() -> LayoutField {
            switch (track.property) {
                case P::Position: return {"", Kind::Pair};
                case P::Scale: return {"", Kind::Scale};
                case P::Rotation: return {"", Kind::Number};
                case P::Opacity: return {"", Kind::Int, 0, 255};
                case P::Visible: return {"", Kind::Bool};
            }
            return {"", Kind::Number};
        }();
        if (!cJSON_IsArray(keys) || cJSON_GetArraySize(keys) == 0)
            return fail(path + "/keys", "expected a list of [frame, value]");
        int i = 0;
        for (const cJSON* k = keys->child; k; k = k->next, ++i) {
            auto at = [&] { return path + "/keys[" + std::to_string(i) + "]"; };
            if (!cJSON_IsArray(k) || cJSON_GetArraySize(k) != 2) return fail(at(), "expected [frame, value]");
            TimelineTrack::Key key{};
            if (!frameNumber(k->child, last, at, key.frame)) return false;
            // Strictly ascending: frames 0, 10, 10 fail at keys[2]. The finished list is therefore
            // sorted and has no two keys on one frame.
            if (!track.keys.empty() && key.frame <= track.keys.back().frame)
                return fail(at(), "frames must ascend");
            LayoutProps::Value v;
            if (!parseValue(k->child->next, valueField, at, v)) return false;
            // Flattens the value into x and y. Positions and scales use both, rotation and opacity
            // just x, and visible becomes 1 or 0 in x.
            if (auto* p = std::get_if<Vec2>(&v)) {
                key.x = p->x;
                key.y = p->y;
            } else if (auto* d = std::get_if<double>(&v)) {
                key.x = static_cast<float>(*d);
            } else if (auto* b = std::get_if<bool>(&v)) {
                key.x = *b ? 1.0f : 0.0f;
            }
            track.keys.push_back(key);
        }
        return true;
    }

    std::string file_;
    std::string error_;
};

// ---------------------------------------------------------------- building

std::shared_ptr<const Document> document(const std::string& file) {
    // Finds or makes the parsed form of a file. Failures are not cached, so each further request
    // for a bad file reads it again, logs again and, in strict mode, adds to the count again.
    auto& cache = state().cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    // A layout that cannot be had fails a strict run like a missing child (its one line says why).
    auto text = Files::instance().readAll(Layout::fileOf(file));
    if (!text) {
        TC_ERROR("layout \"%s\": file missing or unreadable", printable(file).c_str());
        if (state().strict) ++state().strictFailures;
        return nullptr;
    }
    Parser parser(file);
    auto doc = parser.parse(*text);
    if (!doc) {
        TC_ERROR("%s", parser.error().c_str());
        if (state().strict) ++state().strictFailures;
        return nullptr;
    }
    cache[file] = doc;
    return doc;
}

// Runs after the type's apply, so a value given here has the last word over anything apply set. It
// runs before the node is attached to its parent, because addChild uses the z-order set here.
void applyCommon(Node* n, const NodeDraft& draft) {
    const CommonFields& c = draft.common;
    if (draft.named) n->setName(draft.name);
    if (c.tag) n->setTag(*c.tag);
    if (c.size) n->setContentSize(Size(c.size->x, c.size->y));
    if (c.anchor) n->setAnchorPoint(*c.anchor);
    if (c.position) n->setPosition(*c.position);
    if (c.scale) n->setScale(c.scale->x, c.scale->y);
    if (c.rotation) n->setRotation(*c.rotation);
    if (c.visible) n->setVisible(*c.visible);
    // The parser limits opacity to 0..255, so the narrowing cast keeps the value.
    if (c.opacity) n->setOpacity(static_cast<uint8_t>(*c.opacity));
    if (c.color) n->setColor(*c.color);
    if (c.zorder) n->setLocalZOrder(*c.zorder);
    if (c.userData) n->setUserData(*c.userData);
}

// Where a node lies in its file, for an error line: the chain of child indexes from the root, made into
// text only when something fails.
struct DraftPath {
    // Links to the path in the calling build(), so it is valid just for that call. The third child
    // of the root's first child reads "root/children[0]/children[2]".
    const DraftPath* parent;
    std::size_t index;
    std::string text() const {
        return parent ? parent->text() + "/children[" + std::to_string(index) + "]" : std::string("root");
    }
};

// Builds depth first: the node is created, gets its own fields, then the common ones, and then
// takes in its children, each complete by that time. A single child that cannot be made fails the
// whole layout, so callers get a full tree or null.
Node* build(const NodeDraft& draft, const std::string& file, const DraftPath& path) {
    Node* n = draft.type->create ? draft.type->create(draft.props) : nullptr;
    if (!n) {
        TC_ERROR("layout \"%s\": %s: cannot make a %s", printable(file).c_str(), printable(path.text(), 240).c_str(),
                 draft.type->name.c_str());
        return nullptr;
    }
    if (draft.type->apply) draft.type->apply(n, draft.props);
    applyCommon(n, draft);
    for (std::size_t i = 0; i < draft.children.size(); ++i) {
        const NodeDraft& c = draft.children[i];
        Node* child = build(c, file, DraftPath{&path, i});
        if (!child) return nullptr;  // the part built so far goes with the release pool
        if (draft.type->adopt)
            draft.type->adopt(n, child);
        else
            n->addChild(child);  // at the z-order applyCommon gave it
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------- Layout

// The screens name some layouts by the editor's file name ("template/tire_xml.csb"); their JSON form
// lives under layouts/ with the same folders.
std::string Layout::fileOf(const std::string& name) {
    static constexpr std::string_view kEditorSuffix = ".csb";
    // The suffix must match exactly, in lower case, and something must stand before it: ".csb"
    // alone comes back unchanged, as does a name with another ending.
    if (name.size() <= kEditorSuffix.size() || name.compare(name.size() - kEditorSuffix.size(), kEditorSuffix.size(), kEditorSuffix) != 0)
        return name;
    // "template/tire_xml.csb" loses its last four characters and becomes
    // "layouts/template/tire_xml.json".
    return "layouts/" + name.substr(0, name.size() - kEditorSuffix.size()) + ".json";
}

// Reads and parses without building a node, so that a later load of the same name finds it cached.
// False means the reason has been logged.
bool Layout::preload(const std::string& file) { return document(file) != nullptr; }

Node* Layout::loadNode(const std::string& file) {
    // The local pointer keeps the document alive through the build, even if a type's function were
    // to clear the cache. Each call builds a new tree.
    auto doc = document(file);
    return doc ? build(doc->root, file, DraftPath{nullptr, 0}) : nullptr;
}

Timeline* Layout::loadTimeline(const std::string& file) {
    auto doc = document(file);
    return doc ? Timeline::create(doc->timeline) : nullptr;
}

// Register before the first load or preload of a file that uses the type. Registering a known name
// replaces it for files parsed later; cached layouts keep the previous one.
void Layout::registerType(LayoutType type) { addType(state(), std::move(type)); }

bool Layout::hasType(const std::string& type) { return state().types.count(type) != 0; }

// The names come out in ascending order, since the registry is a sorted map.
std::vector<std::string> Layout::typeNames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : state().types) names.push_back(name);
    return names;
}

// Walks the path one name at a time and ends with null at the first name not found, or at once for
// a null root. It logs nothing, which suits nodes that may be absent.
Node* Layout::findByPath(Node* root, const std::string& path) {
    Node* at = root;
    std::size_t start = 0;
    while (at) {
        std::size_t slash = path.find('/', start);
        const std::string_view part =
            std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Node* next = at->getChildByName(part);
        // A layout's children of a ScrollView were put into its inner container, yet the path
        // names them as the file does. "list/row" therefore finds "row" inside the container; a
        // child found directly on the view comes first.
        if (!next)
            if (auto* view = dynamic_cast<ScrollView*>(at)) next = view->getInnerContainer()->getChildByName(part);
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// Looks up a single name, with no splitting at '/'. A miss is reported but still returns null,
// also in strict mode, so callers must test the result.
Node* Layout::child(Node* root, const std::string& name) {
    if (!root) {
        lookupFailed("no node to find \"" + name + "\" in");
        return nullptr;
    }
    Node* n = root->getChildByName(name);
    if (!n) lookupFailed("no child \"" + name + "\" under \"" + root->getName() + "\"");
    return n;
}

Node* Layout::childByPath(Node* root, const std::string& path) {
    if (!root) {
        lookupFailed("no node to find \"" + path + "\" in");
        return nullptr;
    }
    // The same walk as findByPath, but a miss is reported with the full path, not the part at
    // which it stopped.
    Node* n = findByPath(root, path);
    if (!n) lookupFailed("no child \"" + path + "\" under \"" + root->getName() + "\"");
    return n;
}

// Where a failed lookup is reported: an error that counts in strict mode, a mere warning
// otherwise.
void Layout::lookupFailed(const std::string& what) {
    State& s = state();
    if (s.strict) {
        ++s.strictFailures;
        TC_ERROR("strict: %s", what.c_str());
    } else {
        TC_WARN("%s", what.c_str());
    }
}

// Leaves the failure count as it is; just reset() sets it back to 0.
void Layout::setStrict(bool on) { state().strict = on; }
bool Layout::isStrict() { return state().strict; }
int Layout::strictFailures() { return state().strictFailures; }

// Returns to the state of first use. Types added through registerType are dropped and must be
// registered again before layouts using them are loaded. Documents still held by a running build
// stay alive through their shared pointers.
void Layout::reset() {
    State& s = state();
    s.cache.clear();
    s.types.clear();
    registerBuiltins(s);
    s.strict = false;
    s.strictFailures = 0;
}

// Counts requested names that parsed without error, so one file loaded under two names counts
// twice.
std::size_t Layout::cachedFiles() { return state().cache.size(); }

}  // namespace engine
