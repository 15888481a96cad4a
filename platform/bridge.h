#pragma once
// How game code reaches the phone's side: a static method of a named class, looked up by name and
// descriptor at every call. A missing class or method gives an invalid handle; calling an invalid
// handle, or calling a method with arguments its descriptor does not take, does nothing (callInt
// then answers -1).
#include <string>
#include <string_view>

namespace platform {

// The bridge class and its static methods.
inline constexpr std::string_view kBridgeClass = "CJni";
inline constexpr std::string_view kGetValueMethod = "getValue";
inline constexpr std::string_view kGetValueDescriptor = "(I)I";
inline constexpr std::string_view kSendMessageMethod = "sendMessage";
inline constexpr std::string_view kSendMessageDescriptor = "(I)V";
inline constexpr std::string_view kEventMethod = "onEventNew";
inline constexpr std::string_view kEventDescriptor = "(Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr std::string_view kLogTextMethod = "logText";
inline constexpr std::string_view kLogTextDescriptor = "(Ljava/lang/String;)V";
// Lets the phone's store forget a paid purchase, by the token its itemBought callback carried.
inline constexpr std::string_view kAcknowledgePurchaseMethod = "acknowledgePurchase";
inline constexpr std::string_view kAcknowledgePurchaseDescriptor = "(Ljava/lang/String;)V";

class StaticMethod {
public:
    StaticMethod() = default;
    bool valid() const { return target_ != Target::None; }
    explicit operator bool() const { return valid(); }

    int callInt(int arg) const;
    void callVoid(int arg) const;
    void callVoid(const std::string& text) const;
    void callVoid(const std::string& first, const std::string& second) const;

private:
    enum class Target { None, GetValue, SendMessage, Event, LogText, AcknowledgePurchase };
    explicit StaticMethod(Target t) : target_(t) {}
    bool expect(Target wanted, const char* call) const;
    friend StaticMethod findStaticMethod(std::string_view, std::string_view, std::string_view);

    Target target_ = Target::None;
};

StaticMethod findStaticMethod(std::string_view className, std::string_view method,
                              std::string_view descriptor);

}  // namespace platform
