#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

#include "gui_common/toolkit.h"

// Answers for the desktop in widget tests: records what the windows asked for and answers
// dialogs at once, so no test ever blocks on a modal box. What happens while a real dialog is
// open (the event loop runs: another program saves a file, a watch reads it again) a test sets
// as whileDialogOpen, run once by the next dialog before it answers.
class FakeToolkit final : public grymka::gui::Toolkit {
public:
    struct InputCall {
        QString prompt;
        QString title;
        QString defaultText;
    };
    struct OwnEntryCall {
        QString title;
        grymka::gui::OwnEntryTexts shown;  // what the dialog opened with
    };

    bool openUrlSucceeds = true;
    QList<QUrl> openedUrls;
    QStringList messages;
    QStringList inputAnswers;  // taken from the front; an empty list answers like Cancel
    QList<InputCall> inputCalls;
    int endProgramCalls = 0;
    QStringList questions;
    QList<bool> questionAnswers;  // taken from the front; an empty list answers Nie
    QList<OwnEntryCall> ownEntryCalls;
    // Taken from the front; nothing, or an empty list, answers like Anuluj.
    QList<std::optional<grymka::gui::OwnEntryTexts>> ownEntryAnswers;
    QStringList fileDialogTitles;
    QStringList fileAnswers;  // taken from the front; an empty list answers like Cancel
    std::function<void()> whileDialogOpen;
    // The busy cursor's changes, in order: true when it came on, false when it went off.
    QList<bool> busyChanges;
    // What the user saw, in order: "busy", "idle", and each message box's text.
    QStringList shownInOrder;

    bool openUrl(const QUrl& url) override {
        openedUrls.append(url);
        return openUrlSucceeds;
    }
    void messageBox(QWidget*, const QString& text, MessageIcon) override {
        messages.append(text);
        shownInOrder.append(text);
    }
    QString inputBox(QWidget*, const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        inputCalls.append({prompt, title, defaultText});
        dialogOpen();
        return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
    }
    bool question(QWidget*, const QString& text) override {
        questions.append(text);
        dialogOpen();
        return !questionAnswers.isEmpty() && questionAnswers.takeFirst();
    }
    std::optional<grymka::gui::OwnEntryTexts> askOwnEntry(
        QWidget*, const QString& title, const grymka::gui::OwnEntryTexts& texts) override {
        ownEntryCalls.append({title, texts});
        dialogOpen();
        return ownEntryAnswers.isEmpty() ? std::nullopt : ownEntryAnswers.takeFirst();
    }
    QString openFileName(QWidget*, const QString& title) override {
        fileDialogTitles.append(title);
        dialogOpen();
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    void setBusy(bool busy) override {
        busyChanges.append(busy);
        shownInOrder.append(busy ? QStringLiteral("busy") : QStringLiteral("idle"));
    }
    void endProgram() override { ++endProgramCalls; }

private:
    void dialogOpen() {
        if (auto happen = std::exchange(whileDialogOpen, {})) {
            happen();
        }
    }
};
