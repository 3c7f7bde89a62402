// The catalogue for the browser: a script (GBK) that defines one global object,
//
//   var LexoraCatalogue = {
//     libs: [{code: "chl", name: "中国法律法规规章司法解释全库", gidPrefix: 0,  // null: none
//             search: "chl", display: "chl",   // field table names; "" = none
//             visible: true}, ...],           // in catalogue order
//     visible: ["atr", "con", ...],           // the library list's codes, in its order
//     search:  {"chl": [{code: "name", column: "法规标题", kind: "char", width: 250,
//                        shown: 1, label: ""}, ...], ...},  // by table name
//     display: {"chl": [...same shape...], ...}
//   };
//
// and these functions on it (codes compare exactly, as on the server):
//   LexoraCatalogue.library(code)       -> the libs entry, or null
//   LexoraCatalogue.displayName(code)   -> text, "" when unknown
//   LexoraCatalogue.searchFields(code)  -> array of fields ([] when unknown)
//   LexoraCatalogue.displayFields(code) -> array of fields ([] when unknown or none)
//
// It is generated from the compiled-in catalogue, so page and server never disagree.
#pragma once

#include <string>

namespace lawsearch::catalogue {

std::string CatalogueScript();

}  // namespace lawsearch::catalogue
