// Links to the material related to a law article, from the precomputed counts of the
// count library alf: the line of one article and the source block of an interpretation
// item. The page scripts open the links with their SFLC2 and SLC functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::record {

// The related-material line of article `article` of law `law_gid`:
// "<font class='TiaoYin'>（相关资料:" + one link per positive count + "）</font>";
// empty when no count is positive or the article has no alf record. `library` is unused.
std::string ArticleLine(const frame::EngineConnection& connection, std::string_view library, std::int32_t law_gid,
                        int article);

// The laws and articles that interpretation item `item_gid` explains, each with its
// related-material line, after "<br>出自：<br>"; empty when nothing is found. `library`
// is the item library (empty or "siy" both mean syitem).
std::string InterpretationSourceBlock(const frame::EngineConnection& connection, std::string_view library,
                                      std::int32_t item_gid);

}  // namespace lawsearch::record
