#pragma once
// The edition window of the client documents, one class for every edition that is a profile
// of the engine (edition_engine.h): the range entry of a reprint, the copy counts, the
// letterhead and line-order choices, OK that runs the print, and the return path that shows
// the calling window again. QV_docedt and ZRB_docedt are this window with their profiles.

#include "editions/edition_engine.h"

#include <QWidget>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::editions {

class EditionWindow : public QWidget {
    Q_OBJECT
public:
    explicit EditionWindow(const EditionProfile& profile, QWidget* parent = nullptr);
    ~EditionWindow() override;

    // Handlers and procedures, named as the window's own.
    void cmdvalide_Click();
    void Cmdok_Click();
    void cmdannule_Click();
    void init_exemplaires();

    EditionEngine* engine() const { return engine_.get(); }
    bool loaded() const { return loaded_; }

protected:
    // A window of a variant adds its own choices to a print request; false stops the request.
    virtual bool fillChoices(EditionChoices&) { return true; }
    // A window of a variant completes the copies entry once it is shown.
    virtual void copiesEntry() {}
    // The print request once the choices are taken; a window printing elsewhere than on the
    // printer of the dialog runs the engine its own way.
    virtual void runEdition(const EditionChoices& c);
    const QString& kind() const { return kind_; }
    const QString& mode() const { return mode_; }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A number typed in a range box as six digits with leading zeros; other text as typed.
    static QString six_digits(const QString& text);

private:
    void build();
    void load();
    void returnPath();
    void checkTxtval();

    const EditionProfile& profile_;
    std::unique_ptr<EditionEngine> engine_;
    QString mode_, kind_, numOrig_;
    bool xxvisible_ = false;
    bool shippingCaller_ = false;  // the shipping follow-up, not the client documents, was visible
    bool loaded_ = false;
    bool returned_ = false;

    QGroupBox* Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *txtfirstfac = nullptr, *txtlastfac = nullptr;
    QFrame* frmmaj = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr;
    QFrame* Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr, *Frame4 = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    QLineEdit *Txtval = nullptr, *Txtexpbl = nullptr, *txtexpfp = nullptr, *txtexpfa = nullptr;
    QPushButton* Cmdok = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton* Option1[5] = {};
    QGroupBox* Frame8 = nullptr;
    QRadioButton* Option3[3] = {};
};

}  // namespace kv::editions
