#pragma once
// The validation of the client-documents window: the end of a commit (the final stage with the
// print hand-off, the take-overs of a transfer note), the rewrite of a stored document with its
// propagations and zone moves, the invoicing of delivery and transfer notes from an invoice's
// footer (grids DBGrid5 and DBGrid6), supplier orders from a client order and the start of the
// take-over of an old transfer note by its units. Attached to the window once; it fills the
// window's hand-off hooks and calls the plain functions of validation_commit.h,
// validation_invoicing.h and validation_transfer.h.

#include "documents/validation_invoicing.h"
#include "platform/db/db.h"

#include <QObject>
#include <QWidget>

namespace kv::documents {

class QV_facges;
struct HeaderValues;
struct HeaderWrite;

class FacgesValidation : public QObject {
    Q_OBJECT
public:
    explicit FacgesValidation(QV_facges* window);

    // valide_document: the end of a commit, after the header row was written.
    void valide_document();
    // The print hand-off of the committed document (the edition is opened by name).
    void imprime_document();
    // The ending of a transfer note that takes another over (depot transfer, old note's units).
    void reprend_lignes_bt();
    void reprend_unites_bt();
    // Invoicing of notes.
    void liste_a_facturer(NoteKind kind);
    void integre(NoteKind kind, int row);
    // Supplier orders from the client order of the list (or of Txtno).
    void genere_cde_fou();
    // The start of a take-over of the old transfer note gv().num_btr_anc (company ZK).
    void start_unit_take_over();

    db::Database note_database() const { return noteDb_; }

private:
    void closing_refresh();
    void end_integration(NoteKind kind);
    QV_facges* w_;
    db::Database noteDb_;  // the note connection of the last list
};

// Attaches the validation to the window (once); returns it (owned by the window).
FacgesValidation* attach_validation(QV_facges* window);
// The same for the window the registry creates.
QWidget* with_validation(QWidget* window);
FacgesValidation* validation_of(QV_facges* window);

// The header rewrite of the window's document with its propagations and, at the final commit,
// the zone moves: one transaction (called by the header check for a stored document).
void rewrite_from_window(QV_facges& w, const HeaderValues& v, const HeaderWrite& hw);
// The defaults a new document takes at its creation (the early-payment discount of a client
// that has one by itself).
void creation_defaults(QV_facges& w, HeaderValues& v);

}  // namespace kv::documents
