/*
 * Runs the role creation form: a turning carousel of figures, one per job and sex, with name,
 * invite code and country inputs. The carousel and the fields job and sex describe the same choice
 * from two sides: TurnLeft and TurnRight change the fields and set the carousel moving, while
 * OnCarouselStep derives the fields from the place where it came to rest. Brightness carries state
 * between them, since an unlit carousel refuses turns and role creation until a step lights its
 * front figure again. Event handlers reach the menu through the static pMenu, so they do nothing
 * once it is gone. Creation ends in CheckRoleName and a packet sent through the login scene.
 */
#include "login/CreateRoleMenu.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/xnTime.h"
#include "data/RandNameConfig.h"
#include "login/AccountPacket.h"
#include "login/ChooseRoleMenu.h"
#include "login/LoginScene.h"
#include "net/PacketWriter.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/FormPicturePreload.h"
#include "ui/FormUnbind.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"

CreateRoleMenu* CreateRoleMenu::pMenu = nullptr;

namespace {

const int kTurn = 11;                                // component action: slide out and back
const int kDark = 70;
const int kLit = 255;
// Bytes taken from an edit field. This is well above the 12 bytes a name may have, so cutting a
// longer text here cannot turn it into an acceptable name.
const size_t kEditCopy = 63;

// "选填"
const char kTxtOptional[] = "\xd1\xa1\xcc\xee";  // 选填
// "角色名字长度需要在4-12个字符之内，请重新输入"
const char kTxtNameLength[] = "\xbd\xc7\xc9\xab\xc3\xfb\xd7\xd6\xb3\xa4\xb6\xc8\xd0\xe8\xd2\xaa\xd4\xda"  // 角色名字长度需要在
                              "4-12\xb8\xf6\xd7\xd6\xb7\xfb\xd6\xae\xc4\xda\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2"  // 4-12个字符之内，请重新
                              "\xca\xe4\xc8\xeb";  // 输入
// "邀请码长度不对"
const char kTxtInviteLength[] = "\xd1\xfb\xc7\xeb\xc2\xeb\xb3\xa4\xb6\xc8\xb2\xbb\xb6\xd4";  // 邀请码长度不对
// "角色名第一位不能为数字，请重新输入"
const char kTxtNameDigit[] = "\xbd\xc7\xc9\xab\xc3\xfb\xb5\xda\xd2\xbb\xce\xbb\xb2\xbb\xc4\xdc\xce\xaa\xca\xfd"  // 角色名第一位不能为数
                             "\xd7\xd6\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xca\xe4\xc8\xeb";  // 字，请重新输入
// "名字中含有屏蔽词，请重新输入"
const char kTxtNameForbidden[] = "\xc3\xfb\xd7\xd6\xd6\xd0\xba\xac\xd3\xd0\xc6\xc1\xb1\xce\xb4\xca\xa3\xac"  // 名字中含有屏蔽词，
                                 "\xc7\xeb\xd6\xd8\xd0\xc2\xca\xe4\xc8\xeb";  // 请重新输入
// "即将进入游戏，请耐心等候.."
const char kTxtEntering[] = "\xbc\xb4\xbd\xab\xbd\xf8\xc8\xeb\xd3\xce\xcf\xb7\xa3\xac\xc7\xeb\xc4\xcd\xd0\xc4"  // 即将进入游戏，请耐心
                            "\xb5\xc8\xba\xf2..";  // 等候..

// Attack effects of the effect table by job (1 to 4): female, male.
const int kAttackEffect[4][2] = {{142, 109}, {172, 120}, {81, 63}, {59, 92}};
const char* const kIdleActions[4] = {"run", "stand", "atk1", "atk2"};

bool IsClick(InterfaceEvent* event) { return event && event->byEvent == INTERFACE_EVENT_CLICK; }

// Looks in the live menu's form. The answer is null without a menu or form, which SetRandomName
// and EditText both allow for.
DComponent* Comp(const char* name) {
    CreateRoleMenu* m = CreateRoleMenu::pMenu;
    return m && m->form ? m->form->GetComponent(name) : nullptr;
}

void SetRandomName(int sex) {
    RandNameConfig* names = RandNameConfig::GetInstance();
    DComponent* edit = Comp("name");
    if (names && edit) edit->SetEdit(names->GetRndName(sex));
}

// A missing component or a null edit text gives an empty string, so callers can use c_str()
// without a check.
std::string EditText(DComponent* c) {
    const char* text = c ? c->GetEdit() : nullptr;
    if (!text) return std::string();
    return std::string(text, strnlen(text, kEditCopy));
}

}  // namespace

CreateRoleMenu::CreateRoleMenu()
    : form(FormLookup::Complete("chuangjian", {"shaizi", "xxx", "yqm", "x", "xingxiang", "xingxiang2", "p", "p1",
                                                "left", "right", "guo1", "guo2", "z1", "z2", "d1", "d2", "zhiye",
                                                "zy", "xingbie", "name"})),
      job(1), sex(0), country(1),
      suggestedCountry(0), frame(nullptr), m_idleTime(0), m_idleSec(0), m_idleSkip(false) {
    // Registered before the form check, so pMenu may point to a menu whose form and frame are
    // null. Handlers and methods have to allow for that.
    pMenu = this;
    country = int(lrand48() % 2) + 1;
    if (!form) return;
    form->GetComponent("shaizi")->SetEvent(RandNameEvent, this);
    if (DComponent* holder = form->GetComponent("xxx")) {
        holder->nOrder = 255;
        // It only shows the attack effects over the carousel; swipes pass through it.
        holder->bNoTouch = true;
    }
    form->GetComponent("yqm")->SetCaption(kTxtOptional, 0);
    DComponent* base = form->GetComponent("x");
    DComponent* children[2] = {form->GetComponent("xingxiang"), form->GetComponent("xingxiang2")};
    frame = new CCtrlFrame(500, 150, 400, 405);
    delete form->pFrame;   // the carousel of an earlier login scene's menu
    form->pFrame = frame;
    frame->InitFParts(base, children, 2);
    frame->nSpace = 10;
    frame->nPageSize = kStep;
    // The carousel can hold more parts than kFigures. Parts i and i + kFigures show the same
    // figure, which is why the code takes i % kFigures as the position and dresses or lights both
    // copies.
    frame->SetFPCnt(kFigures, true, true);
    frame->SetStepEvent(OnCarouselStep);
    for (int i = 0; i < frame->GetFPCnt(); i++) {
        SetPosAction(i, "stand");
        // Job 2 holds its weapon in front of the figure.
        const int position = i % kFigures;
        CCtrlFPart* part = static_cast<CCtrlFPart*>(frame->pListPart->pItems[i]);
        // Positions run in pairs per job, so 2 and 3 are the two sexes of job 2 (2 / 2 + 1 and 3 /
        // 2 + 1 are both 2). The swap is made only when the part has exactly its two layers.
        if ((position == 2 || position == 3) && part->pListComp->nCount == 2) part->pListComp->Exchange(0, 1);
    }
    frame->bNoTouchWhileSnapping = true;
    form->GetComponent("p")->SetActionCallback(OnJobPictureAction, nullptr);
    form->GetComponent("p1")->SetEvent(CRoleViewEvent, frame);
    form->GetComponent("left")->SetEvent(MoveFrmLeftEx, frame);
    form->GetComponent("right")->SetEvent(MoveFrmRightEx, frame);
    // The user value is the country number itself stored in the pointer; SetCountry casts it back
    // and never dereferences it.
    form->GetComponent("guo1")->SetEvent(SetCountry, reinterpret_cast<void*>(intptr_t(1)));
    form->GetComponent("guo2")->SetEvent(SetCountry, reinterpret_cast<void*>(intptr_t(2)));
}

CreateRoleMenu::~CreateRoleMenu() {
    Close();
    gfun_UnbindForm(form, this);
    // Cleared only if it still names this menu, so deleting an old menu after a new one was made
    // leaves the new one registered.
    if (pMenu == this) pMenu = nullptr;
}

void CreateRoleMenu::Open() {
    if (!form || !frame) return;
    srand48(long(xnGetTickCount()));
    sex = int(lrand48() % 2);
    job = int(lrand48() % 4) + 1;
    // A suggestion of 1 or 2 wins; with any other value the country from the constructor or the
    // last click stays.
    if (suggestedCountry == 1 || suggestedCountry == 2) country = suggestedCountry;
    SetRandomName(sex);
    const int p = Position(job, sex);
    // The form is closed here (after the intro, from the role choice): its carousel is built
    // at this offset when it opens.
    frame->nMoveX = kStep * (1 - p);
    // Without a lit front figure the turn buttons, the idle actions and the OK button would all
    // stay blocked.
    _LightPosition(p);
    form->Open(1);
    UpdateJob();
    // UpdateJob has just started the attack action. The flag lets the next idle change pass
    // without replacing it.
    m_idleSkip = true;
}

void CreateRoleMenu::Close() {
    if (form) form->Close();
}

// Size of a part by its distance from the front, measured around the circle: 1 at the front,
// falling evenly to 0 on the opposite side, but never returned below 0.5. The outer abs makes the
// distance wrap, so a figure kStep before the front and one span - kStep after it get the same
// size. At offset kStep * (1 - p), the one Open sets, front becomes kStep * p and position p has
// full size.
float CreateRoleMenu::PartScale(int part, int offset) {
    const int span = kStep * kFigures;
    // The front figure's place along one turn of the carousel, kept in [0, span).
    int front = (kStep - offset) % span;
    // The % operator keeps the sign of a negative left side, as happens for offsets above kStep.
    if (front < 0) front += span;
    const float s = float(std::abs(span / 2 - std::abs(kStep * (part % kFigures) - front))) / float(span / 2);
    return s > 0.5f ? s : 0.5f;
}

// Asks for the sheets SetPosAction will use, two per position: position 2 needs skin/1003 and
// skin/3003. The two number bases must stay the same in both places.
void CreateRoleMenu::RequestAhead(FormPicturePreload* preload) {
    if (!preload) return;
    char sheet[64];
    for (int position = 0; position < kFigures; position++)
        for (int base : {1001, 3001}) {
            snprintf(sheet, sizeof sheet, "skin/%d/1.plist", base + position);
            preload->RequestSheetFrames(sheet);
        }
}

void CreateRoleMenu::update(float dt) {
    if (!form || !form->bOpened || !frame) return;
    for (int i = 0; i < frame->GetFPCnt(); i++) {
        const float s = PartScale(i, frame->nScrollPos);
        frame->GetFPComp(i, "xingxiang")->SetScale(s, s);
        frame->GetFPComp(i, "xingxiang2")->SetScale(s, s);
    }
    const int first = country != 2 ? kLit : kDark;
    const int second = country == 2 ? kLit : kDark;
    form->GetComponent("guo1")->SetSprColor(first, first, first);
    form->GetComponent("z1")->SetSprColor(first, first, first);
    form->GetComponent("guo2")->SetSprColor(second, second, second);
    form->GetComponent("z2")->SetSprColor(second, second, second);
    form->GetComponent("d1")->SetVisible(country == 2);
    form->GetComponent("d2")->SetVisible(country == 1);

    m_idleTime += dt;
    // Time keeps adding up while the carousel is dark, but m_idleSec is left alone, so a change
    // that fell due meanwhile is handled in the first lit frame.
    if (!AnyLit()) return;
    // The idle action changes when this quotient does, once per 3 units of dt: 5.9 gives 5 / 3 =
    // 1, and 6.0 gives 2.
    const int sec = int(m_idleTime) / 3;
    if (sec != m_idleSec) {
        if (m_idleSkip) {
            m_idleSkip = false;
        } else {
            _PlayFront(kIdleActions[lrand48() % 4]);
        }
    }
    m_idleSec = sec;
}

// Brings the pictures in line with job and sex, then plays the front figure's attack. After a turn
// it is called through OnJobPictureAction, when the picture "p" reports kTurn, and not at the
// moment the fields change.
void CreateRoleMenu::UpdateJob() {
    if (!form) return;
    char name[32];
    snprintf(name, sizeof name, sex == 0 ? "MB_WOMAN%d.png" : "MB_MAN%d.png", job);
    form->GetComponent("p")->SetViewSpr(name);
    snprintf(name, sizeof name, "MB_ZHIYE%d.png", job);
    form->GetComponent("zhiye")->SetViewSpr(name);
    snprintf(name, sizeof name, "MB_ZY%d.png", job);
    form->GetComponent("zy")->SetViewSpr(name);
    form->GetComponent("xingbie")->SetViewSpr(sex == 0 ? "BT_WOMAN.png" : "BT_MAN.png");
    _PlayFront("atk1");
}

// Sets both layers of one part to an action. The effect holder is shared by the whole carousel: an
// attack shows the effect of the current job and sex, whichever part was passed, and any other
// action on any part clears it. Job and sex must therefore be set before an attack is played.
void CreateRoleMenu::SetPosAction(int part, const char* action) {
    if (!frame || !action) return;
    const int position = part % kFigures;
    char sheet[64], animation[96];
    snprintf(sheet, sizeof sheet, "skin/%d/1.plist", 1001 + position);
    snprintf(animation, sizeof animation, "skin/%d/%s/5", 1001 + position, action);
    frame->GetFPComp(part, "xingxiang")->SetCartoonAction(sheet, animation, 600, 100, false);
    snprintf(sheet, sizeof sheet, "skin/%d/1.plist", 3001 + position);
    snprintf(animation, sizeof animation, "skin/%d/%s/5", 3001 + position, action);
    frame->GetFPComp(part, "xingxiang2")->SetCartoonAction(sheet, animation, 600, 100, false);
    DComponent* holder = form ? form->GetComponent("xxx") : nullptr;
    if (strncmp(action, "atk1", 4) == 0 || strncmp(action, "atk2", 4) == 0) {
        // Keeps the table index valid; a job outside 1 to 4 uses the row of job 1.
        const int j = job >= 1 && job <= 4 ? job : 1;
        holder->SetEffect(kAttackEffect[j - 1][sex == 0 ? 0 : 1], 1);
    } else {
        holder->ClearEffect();
    }
}

void CreateRoleMenu::SetPosDark(int part, bool dark) {
    if (!frame) return;
    const int v = dark ? kDark : kLit;
    frame->GetFPComp(part, "xingxiang")->SetSprColor(v, v, v);
    frame->GetFPComp(part, "xingxiang2")->SetSprColor(v, v, v);
    frame->GetFPCompBase(part)->SetSprColor(v, v, v);
}

// The red value of the part's base doubles as the lit flag. Only SetPosDark should colour that
// base, because any value other than kLit reads as dark.
bool CreateRoleMenu::IsLit(int part) {
    DComponent* base = frame ? frame->GetFPCompBase(part) : nullptr;
    return base && base->nColorR == kLit;
}

bool CreateRoleMenu::AnyLit() {
    for (int i = 0; frame && i < frame->GetFPCnt(); i++)
        if (IsLit(i)) return true;
    return false;
}

// Plays on both copies of the chosen figure, since either may be the one in view.
void CreateRoleMenu::_PlayFront(const char* action) {
    const int p = Position(job, sex);
    SetPosAction(p, action);
    SetPosAction(p + kFigures, action);
}

void CreateRoleMenu::_LightPosition(int position) {
    for (int i = 0; frame && i < frame->GetFPCnt(); i++)
        if (i % kFigures == position) SetPosDark(i, false);
        else SetPosDark(i, true);
}

// Standing also removes the attack effect, so none hangs over the carousel while it turns.
void CreateRoleMenu::AllStandDark() {
    for (int i = 0; frame && i < frame->GetFPCnt(); i++) {
        SetPosAction(i, "stand");
        SetPosDark(i, true);
    }
}

// Moves one position on. Each job has sex 1 first and sex 0 after it, so the job advances only
// when sex becomes 1: job 1 sex 1, job 1 sex 0, job 2 sex 1, and job 4 sex 0 wraps to job 1 sex 1.
// The fields are already new when the step arrives, so OnCarouselStep finds no difference and does
// not start the picture's turn again.
void CreateRoleMenu::TurnRight() {
    if (!frame || !AnyLit()) return;
    AllStandDark();
    frame->nMoveX = -kStep;
    sex = (sex + 1) % 2;
    if (sex == 1) job = job % 4 + 1;
    form->GetComponent("p")->byAction = kTurn;
}

void CreateRoleMenu::TurnLeft() {
    if (!frame) return;
    // Must be read before AllStandDark, which puts out every part.
    const bool lit = AnyLit();
    AllStandDark();
    if (!lit) return;
    frame->nMoveX = kStep;
    sex = (sex + 1) % 2;
    // The reverse of TurnRight: the job steps back when sex becomes 0, so job 1 sex 1 goes to job
    // 4 sex 0.
    if (sex == 0) job = job == 1 ? 4 : job - 1;
    form->GetComponent("p")->byAction = kTurn;
}

// Returns the refusal text for the first rule broken, or null when both texts are acceptable. The
// texts are static and must not be freed. Null arguments count as empty, which refuses the name
// but is fine for the invite code.
const char* CheckRoleName(const char* name, const char* invite) {
    if (!name) name = "";
    if (!invite) invite = "";
    const size_t length = strlen(name);
    // Lengths are in bytes. A Chinese character takes two in GBK, so 2 to 6 of them fit, and 12
    // bytes leave room for the terminator in the packet's 16-byte name field.
    if (length < 4 || length > 12) return kTxtNameLength;
    const size_t inviteLength = strlen(invite);
    if (inviteLength != 0 && inviteLength != 8) return kTxtInviteLength;
    // atoi reads the number at the start of the text: "12ab" gives 12 and is refused, while "ab12"
    // gives 0 and passes.
    if (atoi(name) != 0 && name[0] != '0') return kTxtNameDigit;
    RandNameConfig* names = RandNameConfig::GetInstance();
    char copy[64];
    snprintf(copy, sizeof copy, "%s", name);
    if (names && names->CheckForbid(copy)) return kTxtNameForbidden;
    return nullptr;
}

// The live menu, not the one the button was bound with: a login scene that left deleted it.
void RandNameEvent(InterfaceEvent* event, void*) {
    if (!IsClick(event) || !CreateRoleMenu::pMenu) return;
    SetRandomName(CreateRoleMenu::pMenu->sex);
}

void MoveFrmLeftEx(InterfaceEvent* event, void*) {
    if (IsClick(event) && CreateRoleMenu::pMenu) CreateRoleMenu::pMenu->TurnLeft();
}

void MoveFrmRightEx(InterfaceEvent* event, void*) {
    if (IsClick(event) && CreateRoleMenu::pMenu) CreateRoleMenu::pMenu->TurnRight();
}

void CRoleViewEvent(InterfaceEvent* event, void*) {
    CreateRoleMenu* menu = CreateRoleMenu::pMenu;
    if (!event || !menu) return;
    // Signs are numbered from INTERFACE_EVENT_HANDSIGN; clicks and other events fall through to
    // default. TurnLeft and TurnRight themselves ignore a sign while the carousel is dark.
    switch (int(event->byEvent) - INTERFACE_EVENT_HANDSIGN) {
        case 1: case 4: case 6: case 8: menu->TurnRight(); break;
        case 2: case 3: case 5: case 7: menu->TurnLeft(); break;
        default: break;
    }
}

void SetCountry(InterfaceEvent* event, void* country) {
    if (IsClick(event) && CreateRoleMenu::pMenu)
        CreateRoleMenu::pMenu->country = int(reinterpret_cast<intptr_t>(country));
}

void CreateRoleOKEvent(InterfaceEvent* event, void* scene) {
    CreateRoleMenu* menu = CreateRoleMenu::pMenu;
    // A dark carousel is still moving, so the figure in view might not match job and sex yet.
    if (!IsClick(event) || !menu || !scene || !menu->AnyLit()) return;
    const std::string name = EditText(Comp("name"));
    const std::string invite = EditText(Comp("yqm"));
    if (const char* refusal = CheckRoleName(name.c_str(), invite.c_str())) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", refusal);
        return;
    }
    PacketWriter request = AccountPacket::CreateRole(name.c_str(), uint8_t(menu->sex), uint8_t(menu->country),
                                                     uint8_t(menu->job), invite.c_str());
    LoginScene* s = static_cast<LoginScene*>(scene);
    s->SendPacket(request.Packet());
    if (pMainMenu) pMainMenu->PopSystemMsg(kTxtEntering, true);
    s->ArmRequest();
}

void CreateRoleCancelEvent(InterfaceEvent* event, void* scene) {
    if (!IsClick(event) || !scene) return;
    if (CreateRoleMenu::pMenu) CreateRoleMenu::pMenu->Close();
    // Passing null makes the role choice keep the roles it already has.
    if (ChooseRoleMenu* choose = static_cast<LoginScene*>(scene)->chooseMenu) choose->Open(nullptr);
}

// Step -1 darkens everything, and other negative steps are ignored. From 0 up, the figure in front
// is one position past the step: step 2 gives front 3, job 3 / 2 + 1 = 2 and sex 2 % 2 = 0; step 3
// gives front 4, job 3 and sex 1.
void OnCarouselStep(int step) {
    CreateRoleMenu* menu = CreateRoleMenu::pMenu;
    if (!menu || !menu->frame) return;
    if (step == -1) {
        menu->AllStandDark();
        return;
    }
    if (step < 0) return;
    const int front = (step + 1) % CreateRoleMenu::kFigures;
    menu->SetPosDark(front, false);
    menu->SetPosDark(front + CreateRoleMenu::kFigures, false);
    const int newJob = front / 2 + 1;
    const int newSex = step % 2;
    if (newJob != menu->job || newSex != menu->sex) {
        menu->form->GetComponent("p")->byAction = kTurn;
        // A change of sex here replaces the name in the edit field, even one the player typed.
        if (newSex != menu->sex) SetRandomName(newSex);
        menu->job = newJob;
        menu->sex = newSex;
        menu->SkipNextIdle();
    }
}

// The action code arrives as an integer inside the pointer. Codes other than kTurn leave the
// pictures alone.
void OnJobPictureAction(void* action, void*) {
    if (reinterpret_cast<intptr_t>(action) == kTurn && CreateRoleMenu::pMenu) CreateRoleMenu::pMenu->UpdateJob();
}
