// Placeholder so the library is never empty.
namespace platform { int placeholder = 0; }
