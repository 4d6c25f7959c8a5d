#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Every message box and input box of the program goes through this interface:
// QtMessages shows real boxes, the tests answer from a script.
class Messages
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    // The answer Enter gives; No where Yes would do something hard to undo.
    enum class Answer { Yes, No };

    virtual ~Messages() = default;
    // A plain box with an OK button.
    virtual void show(const QString& text, Icon icon = Icon::None) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool ask(const QString& question, Icon icon = Icon::Question, Answer byDefault = Answer::Yes) = 0;
    // A question with answers of its own, laid right to left in the order
    // given; the index of the one pressed. Enter presses `byDefault`; Escape
    // and the title bar's close press the last, which is always the way out.
    virtual int choose(const QString& question, const QStringList& answers, int byDefault,
                       Icon icon = Icon::Question) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& initial = QString()) = 0;
};

// Asks before deleting: the usual question, then the record it deletes ("کار
// 1400 — کاوه یزدانی"), so the clerk sees which one; Enter answers No.
bool confirmDelete(Messages& messages, const QString& record);

class QtMessages final : public Messages
{
public:
    void show(const QString& text, Icon icon) override;
    bool ask(const QString& question, Icon icon, Answer byDefault) override;
    int choose(const QString& question, const QStringList& answers, int byDefault, Icon icon) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override;
};
