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

    QString folder;
    bool openUrlSucceeds = true;
    QList<QUrl> openedUrls;
    QStringList messages;
    QStringList inputAnswers;  // taken from the front; an empty list answers like Cancel
    QList<InputCall> inputCalls;
    int endProgramCalls = 0;
    // When set, input boxes are this desktop's real ones; the calls are still recorded.
    grymka::gui::Toolkit* realInputBoxes = nullptr;

    QString programFolder() const override { return folder; }
    bool openUrl(const QUrl& url) override {
        openedUrls.append(url);
        return openUrlSucceeds;
    }
    void messageBox(QWidget*, const QString& text, MessageIcon) override { messages.append(text); }
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        inputCalls.append({prompt, title, defaultText});
        if (realInputBoxes != nullptr) {
            return realInputBoxes->inputBox(parent, prompt, title, defaultText);
        }
        return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
    }
    void endProgram() override { ++endProgramCalls; }
};
