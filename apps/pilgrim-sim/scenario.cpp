namespace pilgrim::scenario {}
