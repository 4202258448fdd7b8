#pragma once
// Help -> User guide: the guide for the people who measure, in the browser.
class QWidget;

namespace dz {

// Opens the guide's page in the chosen language with the desktop's browser: the installed copy,
// else the one in the source tree (a program run from its build folder); says so in a message
// box when there is neither or the browser cannot be started.
void OpenUserGuide(QWidget* parent);

} // namespace dz
