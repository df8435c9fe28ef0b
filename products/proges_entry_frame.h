#pragma once
// Stock-entry panel of the tracked-product window: the operator describes one
// arrival of identical units of one tracked article; "&Valider" creates them.
// Embedded by QV_proges; usable on its own (tests, other windows).

#include <QGroupBox>
#include <QString>
#include <QStringList>

class QLineEdit;
class QLabel;
class QPushButton;
class QTableView;
class QFrame;

namespace kv::products {

class ProgesEntryFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit ProgesEntryFrame(QWidget* parent = nullptr);
    ~ProgesEntryFrame() override;

    // Opens a new entry (entry mode set, article step), as "&Entrées  en  Stock"
    // and "&Autre saisie" do.
    void start();

    // The registration numbers (eight digits) of the units the last validation created, in
    // order; empty before any. For the companies ZJ and JV the window shows the first one.
    QStringList createdNumbers() const;
    // The product database file those units were written into (the master or a zone
    // database); empty before any.
    QString createdDatabase() const;

signals:
    // Units created; the argument is the registration number of the last unit
    // (eight digits, also left in the global context's der_imm).
    void entryDone(const QString& lastRegistration);
    // "&Abandon" or "&Quitter": the embedding window hides the panel / closes.
    void cancelled();

private:
    struct Impl;
    Impl* d;
};

} // namespace kv::products
