#pragma once
// The kinds of client document the documents window serves, once: for each kind its database
// file, its header and line tables, the kind its number is taken for, the kind switch entry,
// the list caption and background, and whether it is an archive (read, printed, never
// created). The window is one class over this table, not one copy per kind.

#include "data/entries_in_progress.h"

#include <QColor>
#include <QString>
#include <vector>

namespace kv::documents {

struct DocKind {
    QString code;          // typ_doc
    int entry = -1;        // index in the kind switch Combo10; -1: not one of its entries
    QString entry_text;    // "0 - Les Bons de Transfert"
    QString caption;       // caption of the document list DBGrid3
    QString file;          // database file in the company data folder
    QString header_table;  // strface, or strcsge for consignment notes
    QString line_table;    // strfacl, or strcsgl
    QString numbering;     // kind of the number counter; empty for archives
    QColor background;     // background of the document list
    bool archive = false;
    // The kind whose rules the window applies: a credit note is entered as an invoice with
    // negative quantities ("AVO" -> "FAC"), a consignment credit as a consignment note.
    QString rules;

    bool is(const char* kind) const { return rules == QLatin1String(kind); }
};

// Every kind: the eight entries of the kind switch in their order, then the kinds the menu
// may name beyond them (credit notes, consignment notes and their credits).
const std::vector<DocKind>& doc_kinds();
// The kind of that code, nullptr for an unknown code.
const DocKind* doc_kind(const QString& code);
// How a message names a document of a kind: "la facture", "l'avoir", "le bon de livraison"
// ..., its article included, and whether the words that agree with it are feminine. A credit
// note (kind "AVO", or an invoice whose lines total below zero) is "l'avoir".
using DocumentNoun = data::EntryNoun;
DocumentNoun document_noun(const QString& kindCode, bool creditNote = false);

// The kind of a kind switch entry from its leading digit ('0' to '7'); nullptr otherwise.
const DocKind* doc_kind_of_entry(QChar digit);

}  // namespace kv::documents
