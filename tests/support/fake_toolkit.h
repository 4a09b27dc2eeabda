#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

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

    bool openUrlSucceeds = true;
    QList<QUrl> openedUrls;
    QStringList messages;
    QStringList inputAnswers;  // taken from the front; an empty list answers like Cancel
    QList<InputCall> inputCalls;
    int endProgramCalls = 0;
    QStringList questions;
    QList<bool> questionAnswers;  // taken from the front; an empty list answers Nie
    QStringList fileDialogTitles;
    QStringList fileAnswers;  // taken from the front; an empty list answers like Cancel
    // When set, input boxes and questions are this desktop's real ones; the calls are still
    // recorded.
    grymka::gui::Toolkit* realDialogs = nullptr;

    bool openUrl(const QUrl& url) override {
        openedUrls.append(url);
        return openUrlSucceeds;
    }
    void messageBox(QWidget*, const QString& text, MessageIcon) override { messages.append(text); }
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        inputCalls.append({prompt, title, defaultText});
        if (realDialogs != nullptr) {
            return realDialogs->inputBox(parent, prompt, title, defaultText);
        }
        return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
    }
    bool question(QWidget* parent, const QString& text) override {
        questions.append(text);
        if (realDialogs != nullptr) {
            return realDialogs->question(parent, text);
        }
        return !questionAnswers.isEmpty() && questionAnswers.takeFirst();
    }
    QString openFileName(QWidget*, const QString& title) override {
        fileDialogTitles.append(title);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    void endProgram() override { ++endProgramCalls; }
};
