#pragma once
// Layout files: a typed node tree and its timeline in our own JSON form (docs/formats.md, "Layouts").
//
// A file is read through the search paths and parsed and checked once; later loads of the same name
// build from the cached form. A missing or malformed file gives null and one error line naming the file
// and the place of the fault (and, in strict mode, a strict failure).
//
// The node types come from a registry: a type name, a factory, the type's own fields and the function
// that applies them. The engine's own types are registered on first use.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/timeline.h"

namespace engine {

// Field kinds of the form.
enum class LayoutFieldKind {
    Bool,
    Int,     // a whole number within min..max
    Number,  // within min..max
    String,
    Pair,    // [a, b], each within min..max
    Color,   // [r, g, b], each 0..255
    Scale,   // a number or [sx, sy]
    Choice,  // one of choices
};

struct LayoutField {
    std::string name;
    LayoutFieldKind kind;
    double min = -1e9;
    double max = 1e9;
    std::vector<std::string> choices = {};
    bool required = false;
};

// The checked fields of one node, as the type's apply function reads them.
class LayoutProps {
public:
    using Value = std::variant<bool, double, std::string, Vec2, Color3B>;
    void set(std::string_view key, Value v);
    // Keys are looked up as views, so a read with a literal makes no string.
    bool has(std::string_view key) const { return find(key) != nullptr; }
    bool getBool(std::string_view key, bool def = false) const { return pick(key, def); }
    double getNumber(std::string_view key, double def = 0) const { return pick(key, def); }
    int getInt(std::string_view key, int def = 0) const;
    std::string getString(std::string_view key, const std::string& def = {}) const { return pick(key, def); }
    Vec2 getPair(std::string_view key, Vec2 def = {}) const { return pick(key, def); }
    Color3B getColor(std::string_view key, Color3B def = {}) const { return pick(key, def); }

private:
    // The value when the key holds one of type T, else def.
    template <class T>
    T pick(std::string_view key, T def) const {
        const Value* found = find(key);
        const T* v = found ? std::get_if<T>(found) : nullptr;
        return v ? *v : def;
    }
    const Value* find(std::string_view key) const;
    // Sorted by key: a node has a handful of fields, so one block beats a tree of them.
    std::vector<std::pair<std::string, Value>> values_;
};

// A node type of the form.
struct LayoutType {
    std::string name;
    // Makes the node (it may read the node's fields); null fails the load.
    std::function<Node*(const LayoutProps&)> create;
    // The type's own fields, checked when a file is parsed.
    std::vector<LayoutField> fields = {};
    // Applies them; runs before the common fields, so that an explicit "size" wins.
    std::function<void(Node*, const LayoutProps&)> apply = nullptr;
    // Takes a child the layout gives the node (null: addChild).
    std::function<void(Node* self, Node* child)> adopt = nullptr;
};

class Layout {
public:
    // Root of a new tree (held by the release pool), or null.
    // The file a layout name is read from: the name itself, or for an editor name "dir/name.csb" the
    // file "layouts/dir/name.json".
    static std::string fileOf(const std::string& name);
    static Node* loadNode(const std::string& file);
    // The file's timeline (0 frames when the file has none), or null when the file is missing or bad.
    static Timeline* loadTimeline(const std::string& file);
    // Reads and parses the file into the cache without building anything, so that the first screen
    // built from it later costs no parse; false (logged) when it is missing or bad.
    static bool preload(const std::string& file);

    // Adds or replaces a node type.
    static void registerType(LayoutType type);
    static bool hasType(const std::string& type);
    static std::vector<std::string> typeNames();

    // Lookups that must not miss: in strict mode a miss is an error and a strict failure, otherwise a
    // warning.
    static Node* child(Node* root, const std::string& name);
    // Names joined by "/", each a direct child of the one before (a scroll view's content counts as its
    // children).
    static Node* childByPath(Node* root, const std::string& path);
    // As above, and the node must be a T.
    template <class T>
    static T* child(Node* root, const std::string& name) {
        return typed<T>(child(root, name), name);
    }
    template <class T>
    static T* childByPath(Node* root, const std::string& path) {
        return typed<T>(childByPath(root, path), path);
    }
    // The same walk without any report (null when it misses).
    static Node* findByPath(Node* root, const std::string& path);

    // Reports a lookup that missed: error and strict failure in strict mode, otherwise a warning.
    static void lookupFailed(const std::string& what);
    static void setStrict(bool on);
    static bool isStrict();
    static int strictFailures();

    // Back to a fresh process: no cached files, only the engine's own types, lenient, no failures.
    static void reset();
    static std::size_t cachedFiles();

private:
    template <class T>
    static T* typed(Node* n, const std::string& what) {
        if (!n) return nullptr;
        T* t = dynamic_cast<T*>(n);
        if (!t) lookupFailed("node \"" + what + "\" is a " + n->typeName() + ", not the type asked for");
        return t;
    }
};

}  // namespace engine
