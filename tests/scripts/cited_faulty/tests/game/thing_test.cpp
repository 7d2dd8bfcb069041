// Not built: a fixture for tests/scripts/cited_tests.sh.
TEST(ThingTest, KeepsWhatItHolds) {}
TEST_P(ThingTest, ReadsParameters) {}
