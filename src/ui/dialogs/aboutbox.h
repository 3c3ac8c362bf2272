#pragma once

#include <QDialog>

#include <functional>

class QLabel;

namespace krn {

// The About box ("About"): the product name, the version text and OK. A click on its small label near
// the bottom reveals the diagnostic fields of the window (OnRevealDiagnostics).
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kVersionText = "Version :6.9 (Build 1 13/08/19)";

    explicit TAboutBox(QWidget* pParent = nullptr);

    void SetVersionText(const QString& pText);
    QString VersionText() const;
    void SetOnRevealDiagnostics(std::function<void()> pEvent) { fOnReveal = std::move(pEvent); }
    // As a click on the small label.
    void RevealDiagnostics();

private:
    QLabel* fVersion;
    std::function<void()> fOnReveal;
};

} // namespace krn
