#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUndoCommand>

namespace karvo::report {

class LayoutDesigner;

// One step of the designer's undo stack: the layout text before and after the change, and the
// selection (by element name) and selected band of each side.
class LayoutChange final : public QUndoCommand {
  public:
    struct State {
        QByteArray layout;
        QStringList selection;
        int band = -1;
    };
    LayoutChange(LayoutDesigner* designer, const QString& text, State before, State after, int mergeKey);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey == 0 ? -1 : m_mergeKey; }
    bool mergeWith(const QUndoCommand* other) override;

  private:
    LayoutDesigner* m_designer;
    State m_before;
    State m_after;
    int m_mergeKey;
    bool m_done = true;  // pushed after the change was made: the first redo has nothing to do
};

}  // namespace karvo::report
