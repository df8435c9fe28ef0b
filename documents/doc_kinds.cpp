// The table of client document kinds.
#include "documents/doc_kinds.h"

namespace kv::documents {

namespace {

// Builds one row from literals. `code` is what doc_kind looks up and `rules` what DocKind::is
// compares, so the "AVO" row answers is("FAC"). Captions go through fromUtf8 for their accents;
// codes and file names are plain Latin-1. An empty `numbering` leaves the kind without a counter.
DocKind doc_kinds_row(const char* code, int entry, const char* entryText, const char* caption,
                      const char* file, const char* numbering, QColor colour, bool archive,
                      const char* rules, bool consignment = false) {
    DocKind k;
    k.code = QString::fromLatin1(code);
    k.entry = entry;
    k.entry_text = QString::fromUtf8(entryText);
    k.caption = QString::fromUtf8(caption);
    k.file = QString::fromLatin1(file);
    // Consignment notes share "vente.mdb" with the invoices, so the tables are what keeps the two
    // apart.
    k.header_table = consignment ? QStringLiteral("strcsge") : QStringLiteral("strface");
    k.line_table = consignment ? QStringLiteral("strcsgl") : QStringLiteral("strfacl");
    k.numbering = QString::fromLatin1(numbering);
    k.background = colour;
    k.archive = archive;
    k.rules = QString::fromLatin1(rules);
    return k;
}

}  // namespace

// Built at the first call and not changed afterwards, which is why doc_kind and doc_kind_of_entry
// may hand out pointers into it. The order of the rows counts: a search by entry takes the first
// that fits.
const std::vector<DocKind>& doc_kinds() {
    static const std::vector<DocKind> kinds = {
        doc_kinds_row("BTR", 0, "0 - Les Bons de Transfert", "Les Bons de transfert", "bontrs.mdb", "BTR",
                      QColor(255, 255, 192), false, "BTR"),
        doc_kinds_row("BTH", 1, "1 - Les Bons de Transfert archivés", "Les Bons de transfert archivés",
                      "histobtr.mdb", "", QColor(255, 192, 255), true, "BTH"),
        doc_kinds_row("DEV", 2, "2 - Les Proformas ou Devis", "Les Proformas ou Devis", "devis.mdb", "DEV",
                      QColor(128, 255, 128), false, "DEV"),
        doc_kinds_row("LIV", 3, "3 - Les Bons de Livraison", "Les Bons de Livraison", "bonliv.mdb", "LIV",
                      QColor(192, 192, 255), false, "LIV"),
        doc_kinds_row("LIH", 4, "4 - Les Bons de Livraison archivés", "Les Bons de Livraison archivés",
                      "histoliv.mdb", "", QColor(255, 192, 255), true, "LIH"),
        doc_kinds_row("FAC", 5, "5 - Les Factures en cours", "Les Factures", "vente.mdb", "FAC",
                      QColor(255, 128, 128), false, "FAC"),
        doc_kinds_row("FAH", 6, "6 - Les Factures archivées", "Les Factures archivées", "historic.mdb", "",
                      QColor(255, 192, 255), true, "FAH"),
        doc_kinds_row("CDE", 7, "7 - Les Commandes Clients", "Les Commandes Clients", "commande.mdb", "CDE",
                      QColor(255, 192, 192), false, "CDE"),
        // Credit notes are invoices of "vente.mdb" with negative quantities: same list, same
        // numbering, the invoice entry of the kind switch.
        doc_kinds_row("AVO", 5, "5 - Les Factures en cours", "Les Factures", "vente.mdb", "FAC",
                      QColor(255, 128, 128), false, "FAC"),
        // Consignment notes and their credits: the consignment tables of "vente.mdb".
        doc_kinds_row("CSG", -1, "", "Les Bons de Consignation", "vente.mdb", "CSG", QColor(255, 224, 160),
                      false, "CSG", true),
        doc_kinds_row("AVG", -1, "", "Les Avoirs de Consignation", "vente.mdb", "CSG", QColor(255, 224, 160),
                      false, "CSG", true),
    };
    return kinds;
}

// Compares the whole code, case included, with `code` and not with `rules`: "AVO" finds its own
// row, though that row follows the rules of "FAC".
const DocKind* doc_kind(const QString& code) {
    for (const DocKind& k : doc_kinds())
        if (k.code == code) return &k;
    return nullptr;
}

// The flag wins over the kind, so an invoice found to be a credit note is named as one while its
// kind stays "FAC".
DocumentNoun document_noun(const QString& kindCode, bool creditNote) {
    return data::entry_noun(creditNote ? data::entry_kinds::creditNote : kindCode);
}

const DocKind* doc_kind_of_entry(QChar digit) {
    // Tested before the subtraction, which then gives 0 to 7: '5' gives entry 5. The consignment
    // rows have entry -1 and so are out of reach from here.
    if (digit < QLatin1Char('0') || digit > QLatin1Char('7')) return nullptr;
    const int entry = digit.unicode() - '0';
    for (const DocKind& k : doc_kinds())
        if (k.entry == entry) return &k;  // the first row of the entry: FAC before AVO
    return nullptr;
}

}  // namespace kv::documents
