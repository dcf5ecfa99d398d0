/*
 * Undo and redo hand a saved layout text, selection names and band index back to the designer's
 * restore. The first redo after a push does nothing, because the change was already made, and
 * consecutive steps with the same nonzero key merge into one.
 */
#include "platform/report/ui/DesignUndo.h"

#include "platform/report/ui/LayoutDesigner.h"

namespace karvo::report {

LayoutChange::LayoutChange(LayoutDesigner* designer, const QString& text, State before, State after,
                           int mergeKey)
    : QUndoCommand(text),
      m_designer(designer),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_mergeKey(mergeKey) {}

void LayoutChange::undo() {
    m_designer->restore(m_before.layout, m_before.selection, m_before.band);
}

void LayoutChange::redo() {
    if (m_done) {
        m_done = false;
        return;
    }
    m_designer->restore(m_after.layout, m_after.selection, m_after.band);
}

bool LayoutChange::mergeWith(const QUndoCommand* other) {
    // QUndoStack calls this only for a command with the same id(), which here means the same
    // nonzero merge key.
    const auto* next = static_cast<const LayoutChange*>(other);
    // Typing in one box on one selection is one step.
    if (next->m_mergeKey != m_mergeKey || next->m_before.selection != m_after.selection)
        return false;
    m_after = next->m_after;
    return true;
}

}  // namespace karvo::report
