/*
 * Turns a class name, method name and descriptor into a small handle that holds just an enum
 * value, and forwards calls on that handle to the process-wide Device. The lookup checks that the
 * bridge is there; the calls check that the handle's target fits the argument types used. Calls
 * run on the caller's thread and return when the Device method does.
 */
#include "platform/bridge.h"

#include "engine/log.h"
#include "platform/device.h"

namespace platform {

StaticMethod findStaticMethod(std::string_view className, std::string_view method,
                              std::string_view descriptor) {
    // Checked at lookup alone: a handle found earlier keeps working after the bridge is set
    // missing.
    if (className != kBridgeClass || Device::instance().bridgeMissing()) return {};
    struct Entry {
        std::string_view name, descriptor;
        StaticMethod::Target target;
    };
    static constexpr Entry kMethods[] = {
        {kGetValueMethod, kGetValueDescriptor, StaticMethod::Target::GetValue},
        {kSendMessageMethod, kSendMessageDescriptor, StaticMethod::Target::SendMessage},
        {kEventMethod, kEventDescriptor, StaticMethod::Target::Event},
        {kLogTextMethod, kLogTextDescriptor, StaticMethod::Target::LogText},
        {kAcknowledgePurchaseMethod, kAcknowledgePurchaseDescriptor, StaticMethod::Target::AcknowledgePurchase},
    };
    // Name and descriptor must both match: getValue with "(I)V" gives an invalid handle.
    for (const Entry& e : kMethods)
        if (e.name == method && e.descriptor == descriptor) return StaticMethod(e.target);
    return {};
}

bool StaticMethod::expect(Target wanted, const char* call) const {
    if (target_ == wanted) return true;
    // An invalid handle is the caller's normal "not there" case; a wrong call is a fault in the code.
    if (valid()) TC_ERROR("bridge: %s does not match the method's descriptor", call);
    return false;
}

int StaticMethod::callInt(int arg) const {
    if (!expect(Target::GetValue, "callInt(int)")) return -1;
    return Device::instance().getValue(arg);
}

void StaticMethod::callVoid(int arg) const {
    if (expect(Target::SendMessage, "callVoid(int)")) Device::instance().sendMessage(arg);
}

// An invalid handle takes the second branch, where expect turns it away without logging.
void StaticMethod::callVoid(const std::string& text) const {
    // Two methods take one string.
    if (target_ == Target::AcknowledgePurchase)
        Device::instance().acknowledgePurchase(text);
    else if (expect(Target::LogText, "callVoid(string)"))
        Device::instance().logText(text);
}

void StaticMethod::callVoid(const std::string& first, const std::string& second) const {
    if (expect(Target::Event, "callVoid(string, string)")) Device::instance().onEventNew(first, second);
}

}  // namespace platform
