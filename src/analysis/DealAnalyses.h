#pragma once
// The analyses of the evening's recorded deals, kept on the UI thread: which
// deals wait for the Analyser, which have their table and par, which the
// solver refused; and the analysis tags of each recorded deal in the
// evening file's extra tags.
//
// A deal counts as recorded once its score row exists (End, played out,
// passed out). Results are matched to deals by what was dealt (board,
// dealer, vulnerability, hands), not by position alone: when an undo takes
// a deal's ending back and a redeal puts other cards at the same board, the
// analysis of the old cards is dropped, never shown or written for the new
// ones. A deal whose ending is undone loses its tags until it is recorded
// again (its analysis is kept in memory and comes back without the solver).

#include "analysis/Analyser.h"
#include "files/Pbn.h"

#include <cstddef>
#include <string>
#include <vector>

// The three analysis tags of PBN for `analysis` (which must be Ok).
ExtraTags AnalysisTagsOf(const DealAnalysis& analysis);
// Whether `tags` hold any of the analysis tags.
bool HasAnalysisTags(const ExtraTags& tags);
// The analysis in `tags`: false with one line in `why` when a tag is
// missing or malformed (outside input).
bool ReadAnalysisTags(const ExtraTags& tags, DealAnalysis* analysis, std::string* why);
// `tags` without the analysis tags (other tags keep their order).
void DropAnalysisTags(ExtraTags& tags);
// Same board, dealer, vulnerability and hands: the same deal to analyse.
bool IsSameDealt(const DealRecord& a, const DealRecord& b);

class DealAnalyses {
public:
    enum State { NONE, WAITING, READY, FAILED };

    // Requests go to `analyser`, which must outlive this object.
    explicit DealAnalyses(Analyser& analyser);

    // After every change of the game (and once at the start): queues every
    // recorded deal with no analysis yet (taking one from its tags when it
    // has them: a resumed evening), drops the tags of deals no longer
    // recorded or no longer the deal analysed, and puts back the tags of a
    // deal recorded again. `extras` is indexed by deal and may grow. True
    // when `extras` changed.
    bool Update(const Evening& evening, std::vector<ExtraTags>& extras);

    // Takes the Analyser's finished tables (on the UI thread, without
    // waiting) and gives the tags to their deals when they are still the
    // deals analysed. A failed analysis is one line on standard error.
    // Claim results are handed back for the caller. `changed` is set when
    // `extras` changed (the evening is then saved again).
    std::vector<AnalyserResult> Collect(const Evening& evening, std::vector<ExtraTags>& extras,
                                        bool* changed);

    // The state of deal `index` of the evening; `analysis` (READY) or
    // `error` (FAILED) alongside.
    State StateOf(std::size_t index) const;
    const DealAnalysis& AnalysisOf(std::size_t index) const;
    // Counts every change of a state or analysis (for the widgets that show them).
    unsigned long Changes() const { return changes; }

private:
    struct Entry {
        State state = NONE;
        DealRecord deal; // as dealt (calls and cards not kept)
        DealAnalysis analysis;
    };
    // Whether `tags` hold what `entry` should put there (READY: the tags;
    // otherwise none); fixes them when not. True when they changed.
    static bool PutTags(const Entry& entry, ExtraTags& tags);

    Analyser* analyser;         // not owned
    std::vector<Entry> entries; // by deal index
    unsigned long changes = 0;
};
