#pragma once
#include <string>
#include <vector>

#include "DesktopFeed.h"

namespace host {

// One line of an input script: at a frame, something a person does (an event for the
// runner's feed) or a named screenshot of that frame.
struct ScriptStep {
    int frame = 0;
    int line = 0;        // line of the script it came from
    bool shot = false;   // true: a screenshot named shotName, taken after the frame is drawn
    std::string shotName;
    DesktopEvent event;  // for the other steps; touch points in design-screen points
};

// An input script for the desktop runner, one step a line, frames never going back:
//   FRAME down X Y | FRAME move X Y | FRAME up X Y   a touch at a design-screen point
//                                                    (960x640, origin top left)
//   FRAME text WORDS                                 typed text (the rest of the line)
//   FRAME key backspace|enter|escape                 an editing key
//   FRAME shot NAME                                  screenshot NAME.png (letters, digits, - and _)
// Blank lines and lines starting with # are skipped.
class InputScript {
public:
    static constexpr float kDesignWidth = 960.f;
    static constexpr float kDesignHeight = 640.f;

    // False with "line N: what is wrong" in error for the first bad line.
    bool parse(const std::string& text, std::string& error);
    // Reads and parses a file; a missing file is an error too.
    bool load(const std::string& path, std::string& error);

    const std::vector<ScriptStep>& steps() const { return m_steps; }
    // The frame of the last step (0 for an empty script).
    int lastFrame() const { return m_steps.empty() ? 0 : m_steps.back().frame; }
    // The steps of one frame, in script order.
    std::vector<ScriptStep> stepsAt(int frame) const;

private:
    std::vector<ScriptStep> m_steps;
};

} // namespace host
