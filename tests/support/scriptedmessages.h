#pragma once

#include "app/messages.h"

#include <QList>
#include <QStringList>

// Answers message and input boxes from a script and records what was shown,
// so a test can drive a real dialog and read back every message in order.
// A question, choice or input box with no scripted answer is recorded in
// `unexpected` and answered No / with its way out / cancelled.
class ScriptedMessages final : public Messages
{
public:
    void show(const QString& text, Icon icon) override;
    bool ask(const QString& question, Icon icon, Answer byDefault) override;
    int choose(const QString& question, const QStringList& answers, int byDefault, Icon icon) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override;

    QStringList shown; // texts of plain boxes
    QList<Icon> shownIcons;
    QStringList asked;                    // texts of questions
    QList<Answer> askedDefaults;          // the button Enter would press, per question
    QList<QStringList> offered;           // answers of each choice, after its text in `asked`
    QList<int> offeredDefaults;           // the answer Enter would press, per choice
    QList<int> choices;                   // next answers to choices, by index
    QStringList prompted;                 // prompts of input boxes
    QStringList inputCaptions;            // captions of input boxes
    QList<QString> inputInitials;         // initial texts of input boxes
    QList<bool> answers;                  // next answers to questions
    QList<std::optional<QString>> inputs; // next answers to input boxes
    QStringList unexpected;

    void clear();
};
