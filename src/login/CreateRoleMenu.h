#pragma once
#include <cstdint>

class CCtrlFrame;
class DForm;
class FormPicturePreload;
struct InterfaceEvent;

// Role creation, form "chuangjian": an endless carousel of the eight figures (four jobs,
// each male and female) turned by arrows, swipes or hand signs, a name edit with a dice for
// random names, an optional invite code, two country buttons, confirm and cancel.
class CreateRoleMenu {
public:
    static constexpr int kFigures = 8;
    static constexpr int kStep = 130;   // interface pixels from one figure to the next

    CreateRoleMenu();
    ~CreateRoleMenu();
    CreateRoleMenu(const CreateRoleMenu&) = delete;
    CreateRoleMenu& operator=(const CreateRoleMenu&) = delete;

    // Draws a new random figure and name and opens the form on that figure.
    void Open();
    void Close();
    // Per frame while the form is open: figure scales, country marks, idle animation.
    void update(float dt);
    // Pictures of the figure in front, which plays its first attack.
    void UpdateJob();
    void SetPosAction(int part, const char* action);
    void SetPosDark(int part, bool dark);
    // A part is lit when its base component's red tint is 255: the carousel is at rest.
    bool IsLit(int part);
    bool AnyLit();
    void TurnLeft();
    void TurnRight();
    // Every figure stands and is darkened: the carousel counts as turning.
    void AllStandDark();
    // The figure just changed: the next idle tick plays nothing.
    void SkipNextIdle() { m_idleSkip = true; }
    // Carousel position of a job and sex: 2 x (job - 1), plus 1 for a female.
    static int Position(int job, int sex) { return 2 * (job - 1) + (sex == 0 ? 1 : 0); }
    // Scale of part i at a scroll offset (interface pixels); 1 for the figure in front.
    static float PartScale(int part, int offset);
    // Asks the preload for the carousel's sixteen figure sheets with their frames. Asked when
    // the form is sure to open soon (the intro of an account without roles plays first), the
    // frames that open the carousel find them loaded instead of adding and uploading a dozen
    // sheets together. The pictures of the figure in front are not: it is drawn as the form
    // opens, and every job's would be held for one.
    static void RequestAhead(FormPicturePreload* preload);

    DForm* form;
    int32_t job;              // 1 to 4
    int32_t sex;              // 0 female, 1 male
    int32_t country;          // 1 or 2
    int32_t suggestedCountry; // proposed by the server, 0 = none
    CCtrlFrame* frame;        // the carousel, attached to the form

    // The carousel callbacks reach the menu through it.
    static CreateRoleMenu* pMenu;

private:
    void _PlayFront(const char* action);
    void _LightPosition(int position);

    float m_idleTime;         // seconds, accumulated while open
    int m_idleSec;            // whole seconds / 3 at the last check
    bool m_idleSkip;          // the figure just changed: the next idle tick plays nothing
};

// Component callbacks (clicks unless said).
void RandNameEvent(InterfaceEvent* event, void* menu);
void MoveFrmLeftEx(InterfaceEvent* event, void* carousel);
void MoveFrmRightEx(InterfaceEvent* event, void* carousel);
// Hand signs only: 1, 4, 6, 8 turn right; 2, 3, 5, 7 turn left.
void CRoleViewEvent(InterfaceEvent* event, void* carousel);
void SetCountry(InterfaceEvent* event, void* country);
// Bound by the login scene (user value: the scene).
void CreateRoleOKEvent(InterfaceEvent* event, void* scene);
void CreateRoleCancelEvent(InterfaceEvent* event, void* scene);
// The carousel settled on a page, or -1 when a touch on it begins.
void OnCarouselStep(int step);
// End of a component action on "p": 11 shows the new figure's pictures.
void OnJobPictureAction(void* action, void* param);

// Checks a name and invite code in the creation form's order; null when both pass, else
// the message to show.
const char* CheckRoleName(const char* name, const char* invite);
