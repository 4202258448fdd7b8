#pragma once
// The viewer's comment and title commands and the clock correction from a dated comment, each
// done as an edit that can be undone.
#include <QObject>

namespace dz {

class ViewerDocument;
class ViewerWindow;

class ViewerComments : public QObject {
    Q_OBJECT
public:
    ViewerComments(ViewerWindow& window, ViewerDocument& doc);

    // Offers the comment nearest to the mouse for deletion in the graph's context menu.
    void PrepareGraphMenu();
    // The comment editor at the sample under the mouse.
    void EditComment();
    void DeleteOfferedComment();
    // Every comment of the view, at once: Ctrl+Z brings them back.
    void DeleteVisibleComments();
    void EditTitle();
    void SetTimeFromComment();

private:
    ViewerWindow& window_;
    ViewerDocument& doc_;
};

} // namespace dz
