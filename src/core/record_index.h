#pragma once
// The five best-ever records kept for each game mode, in file order.

enum RecordIndex {
    REC_BEST_SCORE = 0,
    REC_BEST_LEVEL = 1,
    REC_LONGEST_LINK = 2,
    REC_MOST_BULBS = 3,
    REC_BEST_COMBO = 4,
    RECORD_COUNT = 5
};
