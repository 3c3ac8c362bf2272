#pragma once

#include "ui/pages/configpage.h"

class QTextEdit;

namespace krn {

// The "Comments" page: one editor of the site's free-text comments. Every change is written to the
// document at once.
class TCommentsPage : public TConfigPage {
    Q_OBJECT

public:
    explicit TCommentsPage(TPageContext& pContext, QWidget* pParent = nullptr);

    // Shows the document's comments.
    void RefreshPage() override;
    QTextEdit* Editor() const { return fEditor; }

private:
    void TextChanged();

    QTextEdit* fEditor;
};

} // namespace krn
