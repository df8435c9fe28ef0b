/*
 * Adds the Swiss choices to the shared edition window and hands them over when it collects the
 * choices for a print. The constructor places the groups in the base window's layout, sets the
 * defaults and, in mode EDT, replaces the rate with the one stored on the document. fillChoices
 * then reads the controls back and can stop the print by returning false.
 */
#include "editions/QV_docCH.h"

#include "editions/variant_profiles.h"
#include "platform/db/db.h"
#include "reference/currency.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::editions {

namespace {

// The rate stored by the client documents for a Swiss document without one.

QRadioButton* swiss_option(const QString& name, const QString& caption, QWidget* parent, QBoxLayout* into) {
    // The parent matters beyond ownership: radio buttons under one parent exclude each other, so
    // each frame makes its own group, while the layout only places them.
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    into->addWidget(b);
    return b;
}

}  // namespace

QV_docCH::QV_docCH(QWidget* parent) : EditionWindow(swiss_profile(), parent) {
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    Frame10 = new QGroupBox(QStringLiteral("Edition Total en euros"), this);
    Frame10->setObjectName(QStringLiteral("Frame10"));
    auto* f10 = new QHBoxLayout(Frame10);
    Option5[0] = swiss_option(QStringLiteral("Option5_0"), QStringLiteral("oui"), Frame10, f10);
    Option5[1] = swiss_option(QStringLiteral("Option5_1"), QStringLiteral("non"), Frame10, f10);
    f10->addWidget(new QLabel(QStringLiteral("Taux de change :   1 CHF="), Frame10));
    txtchange = ui::make_edit(QStringLiteral("txtchange"), 12, Frame10);
    f10->addWidget(txtchange);
    f10->addWidget(new QLabel(QStringLiteral("EUR"), Frame10));

    Frame9 = new QGroupBox(this);
    Frame9->setObjectName(QStringLiteral("Frame9"));
    auto* f9 = new QHBoxLayout(Frame9);
    Option4[0] = swiss_option(QStringLiteral("Option4_0"), QStringLiteral("Plentar"), Frame9, f9);
    Option4[1] = swiss_option(QStringLiteral("Option4_1"), QStringLiteral("ZID"), Frame9, f9);
    // Disabled, so the first button stays the choice; fillChoices does not read this pair.
    Option4[1]->setEnabled(false);

    auto* texts = new QHBoxLayout;
    Frame6 = new QGroupBox(QStringLiteral("Choix du texte"), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    auto* f6 = new QVBoxLayout(Frame6);
    Option1[0] = swiss_option(QStringLiteral("Option1_0"), QStringLiteral("Matériel implantable"), Frame6, f6);
    Option1[1] = swiss_option(QStringLiteral("Option1_1"), QStringLiteral("Matériel instrumental"), Frame6, f6);
    Option1[2] = swiss_option(QStringLiteral("Option1_2"), QStringLiteral("Aucun texte"), Frame6, f6);
    Frame7 = new QGroupBox(QStringLiteral("Choix du texte"), this);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    auto* f7 = new QVBoxLayout(Frame7);
    Option2[3] = swiss_option(QStringLiteral("Option2_3"), QStringLiteral("Origine France"), Frame7, f7);
    Option2[2] = swiss_option(QStringLiteral("Option2_2"), QStringLiteral("Origine USA"), Frame7, f7);
    texts->addWidget(Frame6);
    texts->addWidget(Frame7);
    // The positions count from the base layout's first item, which stays on top; Frame10 must go
    // in before Frame9 to stand above it.
    if (root) {
        root->insertWidget(1, Frame10);
        root->insertWidget(2, Frame9);
        root->addLayout(texts);
    }
    Option1[0]->setChecked(true);
    Option2[3]->setChecked(true);
    Option4[0]->setChecked(true);
    Option5[1]->setChecked(true);
    txtchange->setText(QStringLiteral("0"));

    const bool entry = mode() == QLatin1String("EDT");
    // Outside mode EDT the frame is hidden and its box keeps the 0 set above, which fillChoices
    // accepts.
    Frame10->setVisible(entry);
    if (entry && engine()) {
        // The rate recorded on the document, unless it records none.
        const EditionContext& c = engine()->context();
        const db::Database d = db::Database::open(QDir(c.cheminData).filePath(edition_file(c.kind)));
        // The ENT line comes first if there is one, otherwise the first row stored; the value is
        // then taken from that row.
        const QVariant eur = d.scalar(
            QStringLiteral("select fac_eur from strface where fac_no = ? order by case when fac_lg = 'ENT' then 0 else 1 end, rowid"),
            {c.numDeb});
        // A missing value or the no-rate constant leaves the defaults: no euro total and a rate of
        // 0.
        if (!eur.isNull() && eur.isValid() && eur.toDouble() != kSwissNoRate) {
            Option5[0]->setChecked(true);
            // Shown as typed: euros for one franc.
            const double perEuro = reference::rate_from_stored(eur.toDouble());
            // The box shows the inverse of the converted rate: 1.25 francs for one euro appears as
            // 0.8. The test keeps a zero rate from being divided by.
            txtchange->setText(QLocale().toString(perEuro > 0 ? 1.0 / perEuro : 0.0, 'g', 10));
        }
    }
}

bool QV_docCH::fillChoices(EditionChoices& c) {
    // The rate is read as the workstation writes numbers; an empty box is no rate.
    const QString typed = txtchange->text().trimmed();
    // Starts true because an empty box skips the conversion that would set it.
    bool ok = true;
    const double rate = typed.isEmpty() ? 0.0 : QLocale().toDouble(typed, &ok);
    if (!ok || rate < 0) {
        ui::inform(QStringLiteral("Le taux de change doit être un nombre positif ou nul : aucun document n'est imprimé."));
        txtchange->setFocus();
        return false;
    }
    // Other modes always pass 0 and no euro total, whatever the hidden controls hold.
    c.euroRate = mode() == QLatin1String("EDT") ? rate : 0;
    c.euroTotal = mode() == QLatin1String("EDT") && Option5[0]->isChecked();
    // Material is 0 for implants, 1 for instruments, 2 for no text; origin reuses the button
    // indexes, 2 for USA and 3 for France.
    c.material = Option1[1]->isChecked() ? 1 : Option1[2]->isChecked() ? 2 : 0;
    c.origin = Option2[2]->isChecked() ? 2 : 3;
    return true;
}

}  // namespace kv::editions
