/*
 * Checks the forms of an interface file against each other and against the pictures they name, and
 * returns each finding as one line of text, so an empty list means nothing was found. PictureIndex
 * scans the resource folders once and keeps the size and content label of what it could read.
 * FormTree loads the forms through DInterface, then reads the same file again for the Holder and
 * Over notes, which it ties to the loaded components by position. The check functions take these
 * two as const and share no other state, so they can run in any order once both are built.
 */
#include "ResourceTreeCheck.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "core/DisplayGlobals.h"
#include "core/xnExtstr.h"
#include "engine/resources/PropertyList.h"
#include "support/ReadWholeFile.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace tree {
namespace {

namespace fs = std::filesystem;

// Reads four bytes, highest first: 0, 0, 1, 0x2C give 256 + 44 = 300. The caller must make sure
// that at + 3 is within the string. The cast to uint8_t comes first because a plain char may be
// signed and would smear its sign over the higher bytes.
uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// A PNG's size from its header and what it shows from its "Content" text chunk.
bool readPng(const std::string& b, Picture& p) {
    // 33 bytes are the 8 byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), so the reads at 16 and 20 stay in range.
    if (b.size() < 33 || b.compare(1, 3, "PNG") != 0) return false;
    p.width = int(be32(b, 16));
    p.height = int(be32(b, 20));
    // Each chunk takes 12 bytes besides its data. The first step goes from 8 over IHDR's 13 data
    // bytes to 33.
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t len = be32(b, at);
        // A chunk that runs past the end stops the walk, but the size already read still counts
        // and the result is true.
        if (at + 12 + len > b.size()) break;
        if (b.compare(at + 4, 4, "tEXt") == 0) {
            const std::string body = b.substr(at + 8, len);
            const size_t nul = body.find('\0');
            // A tEXt body is a keyword, a zero byte and the text. If several chunks have this
            // keyword, the last one wins.
            if (nul != std::string::npos && body.compare(0, nul, "Content") == 0) p.content = body.substr(nul + 1);
        }
        at += 12 + len;
    }
    return true;
}

// A JPEG's size from its first frame header.
bool readJpeg(const std::string& b, Picture& p) {
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return false;
    for (size_t at = 2; at + 9 < b.size();) {
        // Segments must follow each other without a gap, so anything but a marker here means the
        // walk has lost its place.
        if (uint8_t(b[at]) != 0xFF) return false;
        const uint8_t m = uint8_t(b[at + 1]);
        // The length counts its own two bytes but not the marker's two, hence the step of 2 + len
        // below.
        const size_t len = size_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
        // C0 to CF are the frame headers, except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding), which carry no size.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            // Marker, length and one precision byte come first, then the height, and only then the
            // width.
            p.height = int(uint8_t(b[at + 5])) << 8 | uint8_t(b[at + 6]);
            p.width = int(uint8_t(b[at + 7])) << 8 | uint8_t(b[at + 8]);
            return true;
        }
        at += 2 + len;
    }
    return false;
}

std::string where(const DForm* f, const DComponent* c = nullptr) {
    return std::string("form ") + f->szName + (c ? std::string(", ") + c->szName : std::string());
}

std::string rect(int x, int y, int w, int h) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(w) + " x " + std::to_string(h);
}

bool hasText(const char* s) { return s && s[0]; }

bool touchable(const DComponent* c) {
    return c->byType == COMPONENT_EDIT || c->byType == COMPONENT_BUTTON || c->byType == COMPONENT_MAPGUIDE;
}

// The comparisons are strict, so neighbours that share an edge do not overlap: with x 0, width 10
// and x 10, the test 10 < 10 fails.
bool overlap(const DComponent* a, const DComponent* b) {
    return a->nX < b->nX + b->nW && b->nX < a->nX + a->nW && a->nY < b->nY + b->nH && b->nY < a->nY + a->nH;
}

// Edges may coincide, so a rectangle lies inside one equal to itself.
bool inside(const DComponent* in, const DComponent* out) {
    return in->nX >= out->nX && in->nY >= out->nY && in->nX + in->nW <= out->nX + out->nW &&
           in->nY + in->nH <= out->nY + out->nH;
}

// The size a form takes: its own, or its background's when either is 0.
void formSize(const DForm* f, const PictureIndex& pics, int& w, int& h) {
    w = f->nWidth;
    h = f->nHeight;
    if ((w == 0 || h == 0) && hasText(f->szSprName))
        if (const Picture* p = pics.Find(std::string("ui/") + f->szSprName)) {
            // Both sides are replaced even if only one was 0: a 0 x 300 form with a 400 x 200
            // background becomes 400 x 200. Without a picture found, the form's own numbers stay.
            w = p->width;
            h = p->height;
        }
}

// Keeps the order of the form's list. The pointers still belong to the loaded interface and are
// valid only as long as it is.
std::vector<DComponent*> components(const DForm* f) {
    std::vector<DComponent*> out;
    for (int i = 0; i < f->pListComp->nCount; i++) out.push_back(static_cast<DComponent*>(f->pListComp->pItems[i]));
    return out;
}

// A picture that says what a button does on its own: drawn with its text, a glyph or an
// icon, or an item slot that its window fills.
bool speaks(const Picture& p) {
    // The kind is what stands before the first colon, so "icon:sword" gives "icon"; without a
    // colon find returns npos and the whole text is the kind.
    const std::string kind = p.content.substr(0, p.content.find(':'));
    return kind == "label" || kind == "glyph" || kind == "icon" || kind == "slot";
}

} // namespace

// The order of the roots matters: a path recorded from an earlier root hides the same path in a
// later one. Keys are relative to their root with forward slashes, the form in which Find is
// asked. A root that is no directory is skipped.
PictureIndex::PictureIndex(const std::vector<std::string>& roots) {
    for (const std::string& root : roots) {
        if (!fs::is_directory(root)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) AddFile(root, fs::relative(e.path(), root).generic_string());
    }
}

void PictureIndex::AddFile(const std::string& root, const std::string& rel) {
    if (m_files.count(rel)) return;
    const std::string ext = fs::path(rel).extension().string();
    Picture p;
    if (ext == ".png" || ext == ".jpg") {
        const std::string bytes = ReadWholeFile(fs::path(root) / rel);
        // An image whose header can't be read is not recorded, so Find treats it as missing, and a
        // later root may still supply it.
        if (ext == ".png" ? readPng(bytes, p) : readJpeg(bytes, p)) m_files[rel] = p;
        return;
    }
    // Other files are recorded by name alone. A sheet is thus known even if it does not parse or
    // has no frames.
    m_files[rel] = p;
    if (ext != ".plist") return;
    const std::string text = ReadWholeFile(fs::path(root) / rel);
    engine::PlistValue sheet;
    std::string error;
    if (!engine::PlistValue::parse(text.data(), text.size(), sheet, error) || !sheet["frames"].isDict()) return;
    // A frame shows what its sheet's texture shows.
    Picture texture;
    const std::string tex = sheet["metadata"]["textureFileName"].text();
    // The texture's name is relative to the sheet's own folder. If it can't be read as a PNG, the
    // frames keep an empty content.
    if (!tex.empty()) readPng(ReadWholeFile(fs::path(root) / fs::path(rel).parent_path() / tex), texture);
    for (const auto& [name, frame] : sheet["frames"].dict()) {
        Picture f;
        float x = 0, y = 0, w = 0, h = 0;
        // sourceSize, the size before trimming, is preferred; the frame's rectangle is used only
        // when that does not parse.
        if (engine::parsePlistPoint(frame["sourceSize"].text(), w, h) ||
            engine::parsePlistRect(frame["frame"].text(), x, y, w, h)) {
            f.width = int(w);
            f.height = int(h);
        }
        f.content = texture.content;
        // emplace keeps the entry that is already there, so the first sheet to define a frame name
        // wins.
        m_frames.emplace(name, f);
    }
}

// Frames are searched before files, so a frame hides a file of the same name. The result points
// into the index and must not outlive it; null means not found.
const Picture* PictureIndex::Find(const std::string& path) const {
    auto f = m_frames.find(path);
    if (f != m_frames.end()) return &f->second;
    auto p = m_files.find(path);
    // A file without a positive width is no usable picture; sheets are let through, as they have
    // no size of their own.
    if (p != m_files.end() && (p->second.width > 0 || fs::path(path).extension() == ".plist")) return &p->second;
    return nullptr;
}

FormTree::FormTree(const std::string& ifp) {
    // The screen globals are shared with the rest of the program, so they are changed only while
    // the interface is built and put back afterwards.
    const int w = g_nDFScreenWidth, h = g_nDFScreenHeight, pix = g_nDFScreenPix;
    g_nDFScreenWidth = kScreenW;
    g_nDFScreenHeight = kScreenH;
    g_nDFScreenPix = 1;
    m_ui.reset(new DInterface(ifp.c_str()));
    g_nDFScreenWidth = w;
    g_nDFScreenHeight = h;
    g_nDFScreenPix = pix;
    // m_ui owns the forms; m_forms only points at them, in list order, which the pairing below
    // relies on.
    for (int i = 0; i < m_ui->pListForm->nCount; i++) m_forms.push_back(static_cast<DForm*>(m_ui->pListForm->pItems[i]));
    // The loader's walk again, for the notes it skips.
    xnExtstr* r = xnExtstr::Import(ifp.c_str());
    if (!r) return;
    // Starting at -1 makes the first INTERFACE_ section form 0 and leaves out components that come
    // before it.
    int form = -1, comp = 0;
    for (int s = 0; r->SetSection(s); s++) {
        if (std::strncmp(r->szSection, "INTERFACE_", 10) == 0) {
            ++form;
            comp = 0;
        } else if (std::strncmp(r->szSection, "COMPONENT_", 10) == 0 && form >= 0 && form < int(m_forms.size())) {
            DForm* f = m_forms[size_t(form)];
            // Sections beyond the components the loader kept have no partner and are passed over.
            if (comp >= f->pListComp->nCount) continue;
            const DComponent* c = static_cast<DComponent*>(f->pListComp->pItems[comp++]);
            const char* holder = r->ReadString("Holder", nullptr);
            // atoi gives 0 for text that is no number, so such a note counts as unset.
            if (holder && std::atoi(holder) != 0) m_holders[c] = true;
            const char* over = r->ReadString("Over", nullptr);
            std::stringstream list(over ? over : "");
            // Empty parts are dropped, so "A,,B" gives A and B. Names are not trimmed and must
            // match exactly.
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty()) m_over[c].push_back(name);
        }
    }
    r->Free();
}

FormTree::~FormTree() = default;

// A file that yields no form counts as not loaded.
bool FormTree::Loaded() const { return !m_forms.empty(); }

std::vector<std::string> FormTree::OverOf(const DComponent* c) const {
    auto it = m_over.find(c);
    return it == m_over.end() ? std::vector<std::string>{} : it->second;
}

// Map guides name their picture by its full path in the index, the other types relative to ui/.
std::string ViewPath(const DComponent* c, const std::string& name) {
    return c->byType == COMPONENT_MAPGUIDE ? name : "ui/" + name;
}

std::vector<std::string> MissingPictures(const FormTree& t, const PictureIndex& pics) {
    std::vector<std::string> out;
    for (const DForm* f : t.Forms()) {
        // A null name means no background and is fine; an empty one is a finding of its own, apart
        // from a picture that can't be found.
        if (f->szSprName && !f->szSprName[0]) out.push_back(where(f) + ": its background names an empty picture");
        else if (f->szSprName && !pics.Find(std::string("ui/") + f->szSprName))
            out.push_back(where(f) + ": its background ui/" + f->szSprName + " is missing");
        for (const DComponent* c : components(f)) {
            if (!c->szSprName) continue;
            if (!c->szSprName[0]) out.push_back(where(f, c) + ": names an empty picture");
            else if (!pics.Find(ViewPath(c, c->szSprName)))
                out.push_back(where(f, c) + ": its picture " + ViewPath(c, c->szSprName) + " is missing");
        }
    }
    return out;
}

std::vector<std::string> OutsideFormOrScreen(const FormTree& t, const PictureIndex& pics) {
    std::vector<std::string> out;
    for (const DForm* f : t.Forms()) {
        int w, h;
        formSize(f, pics, w, h);
        // Reaching the edge exactly is allowed: with a screen width of W, a form at W - 200 may be
        // 200 wide, not 201.
        if (f->nPosX < 0 || f->nPosY < 0 || f->nPosX + w > kScreenW || f->nPosY + h > kScreenH)
            out.push_back(where(f) + " at " + rect(f->nPosX, f->nPosY, w, h) + " lies off the " +
                          std::to_string(kScreenW) + " x " + std::to_string(kScreenH) + " screen");
        // Component positions count from the form's corner, so they are held against its size and
        // not the screen's.
        for (const DComponent* c : components(f))
            if (c->nX < 0 || c->nY < 0 || c->nX + c->nW > w || c->nY + c->nH > h || c->nW < 0 || c->nH < 0)
                out.push_back(where(f, c) + " at " + rect(c->nX, c->nY, c->nW, c->nH) + " lies outside its form of " +
                              std::to_string(w) + " x " + std::to_string(h));
    }
    return out;
}

std::vector<std::string> OverlappingTouches(const FormTree& t) {
    std::vector<std::string> out;
    for (const DForm* f : t.Forms()) {
        const std::vector<DComponent*> all = components(f);
        // If two components share a name, the first in the form's list is meant.
        auto named = [&](const std::string& n) -> const DComponent* {
            for (const DComponent* c : all)
                if (n == c->szName) return c;
            return nullptr;
        };
        // Each note must name a touchable component that the noted one lies on, wholly and
        // above it, so that it is drawn over it and takes the touches where it lies.
        auto noted = [&](const DComponent* upper, const DComponent* lower) {
            // Only the name counts here, not whether the note holds. A pair with a faulty note is
            // therefore reported once, by the loop over the notes, and not again as an overlap.
            for (const std::string& n : t.OverOf(upper))
                if (named(n) == lower) return true;
            return false;
        };
        for (const DComponent* c : all)
            for (const std::string& n : t.OverOf(c)) {
                const DComponent* lower = named(n);
                // The null test must come first, since the later branches use lower. A note gets
                // one message at most, for the first rule it breaks.
                if (!lower || !touchable(lower) || !touchable(c))
                    out.push_back(where(f, c) + ": lies on " + n + " by its note, but only touchable components need one");
                else if (!inside(c, lower))
                    out.push_back(where(f, c) + ": is noted to lie on " + n + " but does not lie wholly inside it");
                else if (c->nOrder <= lower->nOrder)
                    out.push_back(where(f, c) + ": lies on " + n + " but its Order " + std::to_string(c->nOrder) +
                                  " is not above " + std::to_string(lower->nOrder) + ", so it neither shows nor takes touches there");
            }
        for (size_t i = 0; i < all.size(); i++)
            for (size_t j = i + 1; j < all.size(); j++) {
                const DComponent *a = all[i], *b = all[j];
                if (!touchable(a) || !touchable(b) || !overlap(a, b) || noted(a, b) || noted(b, a)) continue;
                out.push_back(where(f) + ": " + a->szName + " at " + rect(a->nX, a->nY, a->nW, a->nH) + " and " + b->szName +
                              " at " + rect(b->nX, b->nY, b->nW, b->nH) + " overlap");
            }
    }
    return out;
}

std::vector<std::string> SilentButtons(const FormTree& t, const PictureIndex& pics) {
    std::vector<std::string> out;
    for (const DForm* f : t.Forms())
        for (const DComponent* c : components(f)) {
            if (t.IsHolder(c)) {
                // A holder is judged only by this rule: a bare button passes, anything else is
                // reported, and neither goes on to the checks below.
                if (c->byType != COMPONENT_BUTTON || hasText(c->szCaption) || hasText(c->szSprName))
                    out.push_back(where(f, c) + ": noted as a holder, but only a button with nothing of its own is one");
                continue;
            }
            if (c->byType != COMPONENT_BUTTON || hasText(c->szCaption)) continue;
            if (!hasText(c->szSprName)) {
                out.push_back(where(f, c) + ": a button with neither a caption nor a picture");
                continue;
            }
            const Picture* p = pics.Find(ViewPath(c, c->szSprName));
            // A picture that isn't found is left to MissingPictures, so it does not show up twice.
            if (p && !speaks(*p))
                out.push_back(where(f, c) + ": a button without a caption whose picture " + c->szSprName +
                              " shows no text, glyph or icon" + (p->content.empty() ? "" : " (" + p->content + ")"));
        }
    return out;
}

std::vector<std::string> MisfitPictures(const FormTree& t, const PictureIndex& pics) {
    std::vector<std::string> out;
    auto size = [](int w, int h) { return std::to_string(w) + " x " + std::to_string(h); };
    for (const DForm* f : t.Forms()) {
        // A form with a side of 0 takes its background's size, so there is nothing to compare.
        if (hasText(f->szSprName) && f->nWidth > 0 && f->nHeight > 0)
            if (const Picture* p = pics.Find(std::string("ui/") + f->szSprName))
                if (p->width != f->nWidth || p->height != f->nHeight)
                    out.push_back(where(f) + ": its background " + f->szSprName + " is " + size(p->width, p->height) +
                                  ", the form " + size(f->nWidth, f->nHeight));
        for (const DComponent* c : components(f)) {
            if (!hasText(c->szSprName)) continue;
            const Picture* p = pics.Find(ViewPath(c, c->szSprName));
            if (!p) continue;
            // Buttons, and plates drawn as the backing of a part of their form.
            const bool backing = c->byType == COMPONENT_SSPR && p->content.compare(0, 5, "panel") == 0;
            // The match must be exact, as even one pixel is reported. Components that are neither
            // buttons nor backing plates may differ from their picture.
            if ((c->byType == COMPONENT_BUTTON || backing) && (p->width != c->nW || p->height != c->nH))
                out.push_back(where(f, c) + ": its picture " + c->szSprName + " is " + size(p->width, p->height) + ", the " +
                              (backing ? "component " : "button ") + size(c->nW, c->nH));
        }
    }
    return out;
}

} // namespace tree
