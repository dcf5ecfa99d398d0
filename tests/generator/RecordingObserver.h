#pragma once

// An observer that keeps what the run showed, for the tests to read.
#include "QtPrinters.h"
#include "generator/engine/RunObserver.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace karvo::generator::test {

class RecordingObserver : public RunObserver {
  public:
    QList<RunMessage> messages;
    QList<FileRow> rows;
    QStringList sql;
    QStringList errorCounts;
    QStringList duplicateCounts;
    QStringList fileTexts;
    int logTabShown = 0;
    int balanceTabShown = 0;
    int events = 0;
    QList<bool> running;
    // Answers for choose(), in order; -1 when none is left.
    QList<int> answers;
    // Runs on every processEvents() (to press "Fechar" in the middle of a run).
    std::function<void()> onEvents;

    QStringList messageTexts() const {
        QStringList texts;
        for (const RunMessage& m : messages)
            texts << m.text;
        return texts;
    }

    void fileStarted(int row, const FileRow& content) override {
        if (row >= rows.size())
            rows.resize(row + 1);
        rows[row] = content;
    }
    void fileFinished(int row, const FileRow& content) override { fileStarted(row, content); }
    void fileListCleared() override { rows.clear(); }
    void currentFileText(const QString& text) override { fileTexts << text; }
    void errorCountText(const QString& text) override { errorCounts << text; }
    void duplicateCountText(const QString& text) override { duplicateCounts << text; }
    void sqlEcho(const QStringList& lines) override { sql << lines; }
    void message(const RunMessage& message) override {
        messages << message;
        if (onMessage)
            onMessage(message);
    }
    // Called after a message is recorded (a test that changes the world at that point of the run).
    std::function<void(const RunMessage&)> onMessage;
    int choose(const RunMessage& message, const QStringList&) override {
        messages << message;
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }
    void showLogTab(bool) override { ++logTabShown; }
    void showBalanceTab(bool) override { ++balanceTabShown; }
    void runningChanged(bool on) override { running << on; }
    void processEvents() override {
        ++events;
        if (onEvents)
            onEvents();
    }
};

}  // namespace karvo::generator::test
