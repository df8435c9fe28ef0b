#include "postal/postal_profile.h"

#include "editions/barcode_profiles.h"

namespace kv::postal {
namespace {

editions::EditionProfile make_postal_profile() {
    editions::EditionProfile p = editions::company_barcode_profile();
    p.windowName = QStringLiteral("QV_MailevaDoc");
    p.caption = QStringLiteral("Edition des Factures/Avoirs Maileva");
    // The window only reprints invoices and credit notes.
    p.kindCaptions = [](const QString&) {
        return std::pair<QString, QString>{QStringLiteral("Edition des Factures/Avoirs Maileva"),
                                           QStringLiteral("SELECTION DES FACTURES/AVOIRS A EDITER")};
    };
    // The PDF printer is chosen by the run, never in a dialog.
    p.printerDialog = [](const editions::Company&) { return false; };
    p.editionEnCours = false;
    p.copyCounts = [](const QString&, const editions::Company&) {
        return editions::CopyCounts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3")};
    };
    // A distributor's invoice prints its lines as text, without barcodes.
    p.distributorLines = true;
    // A credit note (its total excluding tax is negative) prints no delivery-note sub-headers.
    p.creditSubHeaders = false;
    // The lines area ends at 11500 for every company, the code labels in their fixed block:
    // the postal pages keep their own capacity, whatever the barcode edition of the company.
    p.barcode.linesRiseWithPage = false;
    p.barcodeMaxLg = [](const editions::Company&) { return 11500.0; };
    p.barcode.fixedLabelBlock = true;
    // The lines frame and its rules from 600 to 11200, the last head "T".
    p.barcode.right = 11200;
    p.barcode.vatHead = QStringLiteral("T");
    p.barcode.vatHeadSize = 9;
    p.barcode.orderLabelAlone = true;
    p.barcode.vatNumberEveryCompany = true;
    // The pictures of the postal pages are placed as the barcode edition places them: company
    // ZK's, TAMBRIX's at their own size, the others' reduced (not the company edition's own).
    p.letterheadPlacement = editions::barcode_profile().letterheadPlacement;
    p.footerPlacement = editions::barcode_profile().footerPlacement;
    // The totals of a batch go back in one commit at its end; those of the export, with each
    // document's file as it is put in place.
    p.writeBacksAtEnd = true;
    return p;
}

editions::EditionProfile make_batch_profile() {
    editions::EditionProfile p = make_postal_profile();
    p.windowName = QStringLiteral("QV_Mailevageneration");
    p.caption = QString::fromUtf8("Korvalis - Généartion du PDF pour envoi par  Maileva");
    p.headingQuestionZK = false;
    p.headingQuestionEvery = false;
    return p;
}

}  // namespace

const editions::EditionProfile& batch_profile() {
    static const editions::EditionProfile p = make_batch_profile();
    return p;
}

const editions::EditionProfile& postal_profile() {
    static const editions::EditionProfile p = make_postal_profile();
    return p;
}

}  // namespace kv::postal
