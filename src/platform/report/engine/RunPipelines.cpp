/*
 * Shows only the rows of an inner pipeline whose wanted fields match the master keys. first and
 * next move the inner pipeline, and skip then advances it until a row matches or it ends. eof,
 * value and hasField pass straight through to the inner pipeline.
 */
#include "platform/report/engine/RunPipelines.h"

namespace karvo::report::engine {

void LinkedPipeline::first() {
    m_inner->first();
    skip();
}

void LinkedPipeline::next() {
    m_inner->next();
    skip();
}

void LinkedPipeline::skip() {
    while (!m_inner->eof() && !matches())
        m_inner->next();
}

bool LinkedPipeline::matches() const {
    // Every link must match, compared through groupKey. An empty list matches each row.
    for (const auto& [field, key] : m_wanted) {
        if (groupKey(m_inner->value(field)) != key)
            return false;
    }
    return true;
}

}  // namespace karvo::report::engine
