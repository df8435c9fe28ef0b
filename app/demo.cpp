#include "app/demo.h"
#include "confirmations/demo_confirmations.h"
#include "confirmations/demo_facpose.h"

#include "data/installation.h"
#include "data/numbering.h"
#include "data/settings.h"
#include "documents/QV_expedition.h"
#include "documents/QV_facges.h"
#include "documents/validation_invoicing.h"
#include "documents/facges_header_rules.h"
#include "documents/line_commit.h"
#include "editions/demo_letterheads.h"
#include "postal/demo_postal.h"
#include "editions/edition_engine.h"
#include "integration/demo_integration.h"
#include "master/QV_artges.h"
#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "products/QV_suivilot.h"
#include "products/proges_placement.h"
#include "products/stock_entry.h"
#include "purchasing/demo_deliveries.h"
#include "purchasing/demo_orders.h"
#include "reference/QV_param.h"
#include "reference/QV_parlpp.h"
#include "reference/QV_parrgt.h"
#include "reference/fixed_tables.h"
#include "reference/plan_demo.h"
#include "reservation/demo_reservations.h"

#include <QDir>
#include <QFile>

namespace kv::app {

QString create_demo(const QString& folder) {
    data::CompanyOptions company;
    company.code = QStringLiteral("QX");
    company.name = QStringLiteral("MEDIORTHO DIFFUSION");
    company.footer = QStringLiteral(
        "MEDIORTHO DIFFUSION - SAS au capital de 150 000 EUR - 12 rue des Tanneurs 69007 LYON - "
        "RCS Lyon 812 345 678 - TVA FR12812345678");
    company.currency = QStringLiteral("EUR");
    const data::InstallSecrets secrets;
    const data::InstallationPaths paths = data::create_installation(folder, company, secrets);

    // The reference tables, through the code their windows use.
    reference::fill_demo_param(paths);
    reference::fill_demo_fixed(paths);
    reference::fill_demo_parrgt(paths);
    reference::fill_demo_lpp(paths);
    reference::fill_demo_plan(paths);
    reference::fill_demo_partxrep(paths);
    data::fill_demo_numbering(paths.data);

    // The master data, through the code of the cards.
    master::fill_demo_suppliers(paths);
    master::fill_demo_clients(paths);
    master::fill_demo_articles(paths);
    documents::fill_demo_price_grids(paths);

    // Units in stock and their lots, through the stock entry and the unit card.
    products::fill_demo_units(paths);
    products::fill_demo_lots(paths);
    products::fill_demo_proges(paths);
    documents::fill_demo_headers(paths);

    // Client documents of every kind.
    documents::fill_demo_documents(paths);
    documents::fill_demo_lines(paths);
    documents::fill_demo_validation(paths);  // a delivery note invoiced with its units

    // Shipping records of the demo's transfer and delivery notes.
    documents::fill_demo_shipping(paths);
    purchasing::fill_demo_supplier_orders(paths);
    confirmations::fill_demo_confirmations(paths);  // placement confirmations, main database and zone KOD
    purchasing::fill_demo_deliveries(paths);
    confirmations::fill_demo_facpose(paths);        // one of them invoiced
    integration::fill_demo_integration(paths);      // the codification of the firm taken over
    reservation::fill_demo_reservations(paths);     // two reservations with interventions and equipment

    // Letterhead pictures of its own and the web address of its terms of sale, for the editions.
    // The standard edition of a company of code QX prints the "Kestran" letterhead ("KSTR") unless
    // another is chosen: the demo's is its own, so that its invoices show the company on paper
    // as on its postal pages.
    editions::DemoLetterhead own{company.code, company.name, QStringLiteral("Dispositifs médicaux - Orthopédie - Implants"),
                                 QStringLiteral("12 rue des Tanneurs 69007 LYON - Tél. 04 78 00 00 00 - contact@mediortho-diffusion.fr"),
                                 QStringLiteral("SAS au capital de 150 000 EUR - RCS Lyon 812 345 678 - TVA FR12812345678")};
    editions::make_demo_letterheads(paths.program, own);
    data::set_setting(paths.program, QLatin1String(editions::kWebAddressSetting),
                      QStringLiteral("www.mediortho-diffusion.fr"));
    editions::set_demo_factoring_settings(paths.program);
    own.code = QStringLiteral("KSTR");
    editions::make_demo_letterheads(paths.program, own);
    // The back pages the barcode editions print behind invoices and delivery notes.
    editions::make_demo_back_pages(paths.program, company.code, company.name);
    // The accounting package's folder, where the transfer copies its export file.
    {
        const QString accounts = QDir(paths.program).filePath(QStringLiteral("comptabilite"));
        QDir().mkpath(accounts);
        QFile f(QDir(paths.program).filePath(QStringLiteral("chemin_compta.txt")));
        // Relative to the installation, as its other folders: a copy hands its files to its own.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write((data::startup_folder_line(paths.program, accounts) + QStringLiteral("\r\n")).toUtf8());
    }
    // The exchange folder of the delivery-note movement files ("CHEMIN.BL"), where the
    // supplier-delivery import looks for the files a partner sends.
    {
        const QString exchange = QDir(paths.program).filePath(QStringLiteral("echanges_bl"));
        QDir().mkpath(exchange);
        QFile f(QDir(paths.program).filePath(QStringLiteral("CHEMIN.BL")));
        // Relative to the installation: a copy of it elsewhere keeps its own exchange folder.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("echanges_bl/\r\n");
    }
    // Every invoice and credit note printed once, as the staff would have sent them: their
    // totals are written back and the accounting transfer can take them.
    editions::print_demo_invoices({company.code, company.name, company.footer, paths.program, paths.data});
    // And sent through the postal service: one PDF file each, ready for a batch.
    postal::export_demo_invoices({company.code, company.name, company.footer, paths.program, paths.data});

    data::add_profile(paths, QStringLiteral("COM"), QStringLiteral("Représentant"), QStringLiteral("KOD"),
                      "O", "N", "N", "N", "N", "N");
    data::add_account(paths, QStringLiteral("sophie"), QStringLiteral("sophie26"),
                      QStringLiteral("Sophie LEROUX"), QStringLiteral("sophie"), QStringLiteral("KOD"),
                      QStringLiteral("COM"));
    data::add_account(paths, QStringLiteral("claire"), QStringLiteral("claire26"),
                      QStringLiteral("Claire DUMONT"), QStringLiteral("claire"), QStringLiteral("CDU"),
                      QStringLiteral("SUPER"));
    // A sales administrator who works across the commercial zones: he enters and invoices the
    // placement confirmations of every zone. Working by zone, his abbreviation is his home zone
    // (Provence): his documents, reservations and daily book are numbered and kept in its files.
    data::add_profile(paths, QStringLiteral("ADV"), QStringLiteral("Ventes toutes zones"), QStringLiteral("X"),
                      "O", "N", "N", "N", "N", "N");
    data::add_account(paths, QStringLiteral("marc"), QStringLiteral("marc26"), QStringLiteral("Marc BENOIT"),
                      QStringLiteral("marc"), QStringLiteral("PEV"), QStringLiteral("ADV"));

    return QStringLiteral(
               "Installation de démonstration créée dans %1\n"
               "Société : %2 (code %3)\n"
               "Comptes : admin / %4 (administrateur), claire / claire26 (SUPER), "
               "sophie / sophie26 (représentant, profil COM), marc / marc26 (toutes zones, zone PEV, profil ADV)\n")
        .arg(paths.program, company.name, company.code, secrets.adminInitialPassword);
}

}  // namespace kv::app
