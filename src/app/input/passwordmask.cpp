#include "app/input/passwordmask.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace {

// The platform style decides the character a password field shows; this one names it.
class MaskStyle final : public QProxyStyle
{
public:
    explicit MaskStyle(QChar mask) : m_mask(mask) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_mask.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_mask;
};

} // namespace

void maskPassword(QLineEdit* edit, QChar mask)
{
    // A widget does not own its style, so one style per mask lives with the application.
    static QHash<QChar, QPointer<MaskStyle>> styles;
    QPointer<MaskStyle>& style = styles[mask];
    if (!style) {
        style = new MaskStyle(mask);
        style->setParent(QApplication::instance());
    }
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}
