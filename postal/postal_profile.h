#pragma once
// The postal invoice pages over the edition engine: the barcode edition's page of the companies'
// variant (lines table from 600 to 11200, Code 128 symbols of the reimbursement codes), printed
// without a printer dialog, three copies of each invoice by default.

#include "editions/edition_profile.h"

namespace kv::postal {

const editions::EditionProfile& postal_profile();  // QV_MailevaDoc
// The same pages for the batch PDF, printed without any question: the letterhead whenever its
// picture exists.
const editions::EditionProfile& batch_profile();   // QV_Mailevageneration

}  // namespace kv::postal
