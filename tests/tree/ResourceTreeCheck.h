#pragma once
// The resource tree's own check: the forms of an interface file read by the client's loader
// against the pictures of a resource tree, and the rules a tree a player can read keeps.
// Every problem is one line naming the form and the component.
#include <map>
#include <memory>
#include <string>
#include <vector>

class DInterface;
class DForm;
class DComponent;

namespace tree {

// A picture as the client finds it: a file below a resource root or a frame of a sheet.
struct Picture {
    int width = 0, height = 0;
    // What a drawn picture shows, from its PNG's "Content" text chunk: "label:TEXT",
    // "glyph:NAME", "icon:KIND", "slot", "panel", "plate", "bar"; empty when it says nothing.
    std::string content;
};

class PictureIndex {
public:
    // The roots in the order the client searches them (the resource root, then the
    // packaged one); the first holding a path wins.
    explicit PictureIndex(const std::vector<std::string>& roots);
    // A frame of a loaded sheet first, as the sprite views look, then a file.
    const Picture* Find(const std::string& path) const;
    // The root-relative paths of every file below the roots.
    bool HasFile(const std::string& path) const { return m_files.count(path) != 0; }

private:
    void AddFile(const std::string& root, const std::string& rel);
    std::map<std::string, Picture> m_files, m_frames;
};

// The forms of one interface file, with the designers' notes the loader does not read:
// "Over" on a component names the components it is meant to lie on; "Holder=1" marks a
// button that only holds what its window shows in it (a played effect), with nothing of its
// own to show.
class FormTree {
public:
    // Loads the file through the client's loader on a 960 x 640 design screen (interface
    // pixels = points); the resource roots must already point at the tree.
    explicit FormTree(const std::string& ifp);
    ~FormTree();
    FormTree(const FormTree&) = delete;
    FormTree& operator=(const FormTree&) = delete;

    bool Loaded() const;
    const std::vector<DForm*>& Forms() const { return m_forms; }
    std::vector<std::string> OverOf(const DComponent* c) const;
    bool IsHolder(const DComponent* c) const { return m_holders.count(c) != 0; }

private:
    std::unique_ptr<DInterface> m_ui;
    std::vector<DForm*> m_forms;
    std::map<const DComponent*, std::vector<std::string>> m_over;
    std::map<const DComponent*, bool> m_holders;
};

constexpr int kScreenW = 960, kScreenH = 640;

// The rules; each returns its problems, one line each ("form FORM, COMP: what").
std::vector<std::string> MissingPictures(const FormTree& t, const PictureIndex& pics);
std::vector<std::string> OutsideFormOrScreen(const FormTree& t, const PictureIndex& pics);
std::vector<std::string> OverlappingTouches(const FormTree& t);
std::vector<std::string> SilentButtons(const FormTree& t, const PictureIndex& pics);
std::vector<std::string> MisfitPictures(const FormTree& t, const PictureIndex& pics);

// The picture path a component's view loads for its picture name.
std::string ViewPath(const DComponent* c, const std::string& name);

} // namespace tree
