#pragma once

#include <QDialog>

class QSpinBox;

namespace krn {

// "Go to Page Number": asks for a page number, 1 to the page count.
class TGoPageForm : public QDialog {
    Q_OBJECT
public:
    explicit TGoPageForm(QWidget* pParent = nullptr);

    QSpinBox* PageNum() const { return fPageNum; }

private:
    QSpinBox* fPageNum;
};

} // namespace krn
