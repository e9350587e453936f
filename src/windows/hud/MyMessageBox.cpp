#include "windows/hud/MyMessageBox.h"

MyMessageBox::MyMessageBox() : pForm(nullptr), pSaveModalForm(nullptr) {}
