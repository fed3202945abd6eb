/*
 * Keeps one plain global pointer; the getter returns whatever was set last.
 */
#include "base/user_interface.h"

namespace vek {

namespace {
UserInterface* current = nullptr;
}  // namespace

UserInterface* userInterface() { return current; }
void setUserInterface(UserInterface* ui) { current = ui; }

}  // namespace vek
