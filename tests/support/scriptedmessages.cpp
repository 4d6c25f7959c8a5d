/*
 * Replaces the message boxes with queues: each call records what it was given, then takes the
 * first waiting answer of its kind. Questions, choices and inputs have separate queues, so a
 * script need not interleave them, but order counts within each.
 */
#include "scriptedmessages.h"

void ScriptedMessages::show(const QString& text, Icon icon)
{
    shown << text;
    shownIcons << icon;
}

bool ScriptedMessages::ask(const QString& question, Icon, Answer byDefault)
{
    asked << question;
    askedDefaults << byDefault;
    if (answers.isEmpty()) {
        // The question is already in `asked`, so an unscripted one stands in both lists.
        unexpected << question;
        return false;
    }
    return answers.takeFirst();
}

int ScriptedMessages::choose(const QString& question, const QStringList& answers, int byDefault, Icon)
{
    asked << question;
    offered << answers;
    offeredDefaults << byDefault;
    if (choices.isEmpty()) {
        unexpected << question;
        // The last answer counts as the way out: index 2 of three.
        return int(answers.size()) - 1;
    }
    return choices.takeFirst();
}

std::optional<QString> ScriptedMessages::input(const QString& caption, const QString& prompt,
                                               const QString& initial)
{
    inputCaptions << caption;
    prompted << prompt;
    inputInitials << initial;
    if (inputs.isEmpty()) {
        unexpected << prompt;
        return std::nullopt;
    }
    return inputs.takeFirst();
}

// Drops the scripted answers still waiting along with the records.
void ScriptedMessages::clear()
{
    *this = ScriptedMessages();
}
