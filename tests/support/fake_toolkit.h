#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "gui_common/toolkit.h"

// Answers for the desktop in widget tests: records what the windows asked for and answers
// dialogs at once, so no test ever blocks on a modal box.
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

    bool openUrl(const QUrl& url) override {
        openedUrls.append(url);
        return openUrlSucceeds;
    }
    void messageBox(QWidget*, const QString& text, MessageIcon) override { messages.append(text); }
    QString inputBox(QWidget*, const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        inputCalls.append({prompt, title, defaultText});
        return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
    }
    bool question(QWidget*, const QString& text) override {
        questions.append(text);
        return !questionAnswers.isEmpty() && questionAnswers.takeFirst();
    }
    std::optional<grymka::gui::OwnEntryTexts> askOwnEntry(
        QWidget*, const QString& title, const grymka::gui::OwnEntryTexts& texts) override {
        ownEntryCalls.append({title, texts});
        return ownEntryAnswers.isEmpty() ? std::nullopt : ownEntryAnswers.takeFirst();
    }
    QString openFileName(QWidget*, const QString& title) override {
        fileDialogTitles.append(title);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    void endProgram() override { ++endProgramCalls; }
};
