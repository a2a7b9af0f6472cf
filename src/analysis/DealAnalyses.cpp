/*
 * Keeps one entry per deal in step with the evening and carries finished analyses into the deals'
 * tags. Update compares each recorded deal with its entry, takes the analysis from readable tags
 * or else queues the deal under its index; Collect matches each answer to the entry waiting for
 * it. Both end in PutTags, which makes a deal's tags agree with its entry, so repeating a call
 * changes nothing. An entry goes from NONE to READY or WAITING and from WAITING to READY or
 * FAILED; only other cards at the same index set it back.
 */
#include "analysis/DealAnalyses.h"

#include "core/Assert.h"
#include "analysis/AnalysisTags.h"

#include <algorithm>
#include <utility>

namespace {

const char* const tableTag = "OptimumResultTable";
const char* const parTag = "ParContract";
const char* const scoreTag = "OptimumScore";

bool IsAnalysisTag(const PbnTag& tag)
{
    return tag.name == tableTag || tag.name == parTag || tag.name == scoreTag;
}

const PbnTag* FindTag(const ExtraTags& tags, const char* name)
{
    // The first tag of a name counts. Later ones are not read, though DropAnalysisTags removes
    // them too.
    for (const PbnTag& tag : tags)
        if (tag.name == name)
            return &tag;
    return nullptr;
}

} // namespace

ExtraTags AnalysisTagsOf(const DealAnalysis& analysis)
{
    VB_ASSERT(analysis.Ok());
    // PutTags relies on the count of three and on this order when it compares them with the last
    // three tags of a deal.
    ExtraTags tags(3);
    tags[0].name = tableTag;
    tags[0].value = optimumResultTableHeader;
    tags[0].lines = FormatOptimumResultRows(analysis.table);
    tags[1].name = parTag;
    tags[1].value = FormatParContract(analysis.par);
    tags[2].name = scoreTag;
    tags[2].value = FormatOptimumScore(analysis.par);
    return tags;
}

bool HasAnalysisTags(const ExtraTags& tags)
{
    return std::any_of(tags.begin(), tags.end(), IsAnalysisTag);
}

bool ReadAnalysisTags(const ExtraTags& tags, DealAnalysis* analysis, std::string* why)
{
    const PbnTag* table = FindTag(tags, tableTag);
    const PbnTag* par = FindTag(tags, parTag);
    const PbnTag* score = FindTag(tags, scoreTag);
    // All three must be present before one is parsed; `why` names the first missing one in this
    // order.
    for (const auto& [tag, name] : {std::make_pair(table, tableTag), std::make_pair(par, parTag),
                                    std::make_pair(score, scoreTag)}) {
        if (tag == nullptr) {
            *why = std::string("no ") + name + " tag";
            return false;
        }
    }
    // Parsed into a local, so a good table followed by a malformed score leaves `analysis`
    // untouched.
    DealAnalysis read;
    std::string fault;
    if (!ParseOptimumResultTable(table->value, table->lines, &read.table, &fault) ||
        !ParseParContract(par->value, &read.par.contracts, &fault) ||
        !ParseOptimumScore(score->value, &read.par.score, &fault)) {
        *why = fault;
        return false;
    }
    *analysis = std::move(read);
    return true;
}

void DropAnalysisTags(ExtraTags& tags)
{
    tags.erase(std::remove_if(tags.begin(), tags.end(), IsAnalysisTag), tags.end());
}

bool IsSameDealt(const DealRecord& a, const DealRecord& b)
{
    // Calls and played cards are left out because an Entry keeps its deal without them.
    return a.board == b.board && a.dealer == b.dealer && a.vulnerable == b.vulnerable &&
           a.hands == b.hands;
}

DealAnalyses::DealAnalyses(Analyser& analyser_) : analyser(&analyser_) {}

bool DealAnalyses::PutTags(const Entry& entry, ExtraTags& tags)
{
    if (entry.state != READY) {
        if (!HasAnalysisTags(tags))
            return false;
        DropAnalysisTags(tags);
        return true;
    }
    ExtraTags wanted = AnalysisTagsOf(entry.analysis);
    ExtraTags others = tags;
    DropAnalysisTags(others);
    // The sizes agree only when exactly three tags were dropped, which also makes end() - 3 valid.
    // With two other tags, 2 + 3 == 5 and the last three are compared; a duplicate analysis tag
    // gives 5 against 6 and the tags are rebuilt.
    if (others.size() + wanted.size() == tags.size() &&
        std::equal(wanted.begin(), wanted.end(), tags.end() - 3))
        return false;
    others.insert(others.end(), wanted.begin(), wanted.end());
    tags = std::move(others);
    return true;
}

bool DealAnalyses::Update(const Evening& evening, std::vector<ExtraTags>& extras)
{
    const std::vector<DealRecord>& deals = evening.deals;
    // A deal in play has no score row yet: 5 deals with 4 rows give 4 recorded, and index 4 is in
    // progress.
    const std::size_t recorded = std::min(evening.rows.size(), deals.size());
    if (entries.size() < deals.size())
        entries.resize(deals.size());
    if (extras.size() < recorded)
        extras.resize(recorded);
    bool changed = false;
    for (std::size_t k = 0; k < extras.size(); ++k) {
        if (k >= recorded) {
            // A deal in progress, or one taken back: no analysis in its section.
            if (HasAnalysisTags(extras[k])) {
                DropAnalysisTags(extras[k]);
                changed = true;
            }
            continue;
        }
        Entry& entry = entries[k];
        const DealRecord& deal = deals[k];
        if (entry.state != NONE && !IsSameDealt(entry.deal, deal))
            entry = Entry(); // the analysis of other cards dealt at this board
        // A FAILED entry is not queued again while the same cards lie at this index.
        if (entry.state == NONE) {
            entry.deal = deal;
            entry.deal.calls.clear();
            entry.deal.played.clear();
            std::string why;
            if (HasAnalysisTags(extras[k]) && ReadAnalysisTags(extras[k], &entry.analysis, &why)) {
                entry.state = READY;
            } else {
                if (HasAnalysisTags(extras[k]))
                    LogLine("board " + std::to_string(deal.board) + ": analysis tags not used (" +
                            why + "); analysed again");
                entry.state = WAITING;
                // The index goes along as the key by which Collect finds the entry again.
                analyser->Analyse(k, entry.deal);
            }
            ++changes;
        }
        if (PutTags(entry, extras[k]))
            changed = true;
    }
    return changed;
}

std::vector<AnalyserResult> DealAnalyses::Collect(const Evening& evening,
                                                  std::vector<ExtraTags>& extras, bool* changed)
{
    *changed = false;
    std::vector<AnalyserResult> claims;
    const std::size_t recorded = std::min(evening.rows.size(), evening.deals.size());
    for (AnalyserResult& result : analyser->Collect()) {
        if (result.kind == AnalyserResult::CLAIM) {
            claims.push_back(std::move(result));
            continue;
        }
        const std::size_t k = result.key;
        // A result for cards no longer waiting at this board is dropped: its
        // deal was taken back and another dealt (that one is queued itself).
        if (k >= entries.size() || entries[k].state != WAITING ||
            !IsSameDealt(entries[k].deal, result.deal))
            continue;
        Entry& entry = entries[k];
        if (result.analysis.Ok()) {
            entry.state = READY;
            entry.analysis = std::move(result.analysis);
        } else {
            entry.state = FAILED;
            entry.analysis = DealAnalysis();
            entry.analysis.error = result.analysis.error;
            // The solver's line names the board.
            LogLine("no analysis: " + entry.analysis.error);
        }
        ++changes;
        // The entry keeps its result even when the deal is not recorded at the moment; Update
        // writes the tags once it is recorded again.
        if (k < recorded && IsSameDealt(entry.deal, evening.deals[k])) {
            if (extras.size() <= k)
                extras.resize(k + 1);
            if (PutTags(entry, extras[k]))
                *changed = true;
        }
    }
    return claims;
}

DealAnalyses::State DealAnalyses::StateOf(std::size_t index) const
{
    return index < entries.size() ? entries[index].state : NONE;
}

const DealAnalysis& DealAnalyses::AnalysisOf(std::size_t index) const
{
    // Static because a reference to it is returned and must stay valid after the call.
    static const DealAnalysis none;
    return index < entries.size() ? entries[index].analysis : none;
}
