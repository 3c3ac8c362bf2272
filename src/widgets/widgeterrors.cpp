/*
 * Sends control errors to one process-wide handler, a function-local static made on first use.
 * While that handler is empty, ShowWidgetError shows a critical box with the application title
 * over the source's window.
 */
#include "widgets/widgeterrors.h"

#include "platform/applicationtitle.h"
#include "platform/qstringconv.h"

#include <QApplication>
#include <QMessageBox>

namespace krn {

namespace {

TWidgetErrorHandler& Handler()
{
    static TWidgetErrorHandler handler;
    return handler;
}

} // namespace

void ShowWidgetError(QWidget* pSource, const std::string& pMessage)
{
    if (Handler()) {
        Handler()(pSource, pMessage);
        return;
    }
    QMessageBox::critical(pSource ? pSource->window() : nullptr, ApplicationTitle(), ToQString(pMessage));
}

TWidgetErrorHandler SetWidgetErrorHandler(TWidgetErrorHandler pHandler)
{
    TWidgetErrorHandler previous = std::move(Handler());
    Handler() = std::move(pHandler);
    return previous;
}

} // namespace krn
