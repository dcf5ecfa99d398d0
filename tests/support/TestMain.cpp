// main() of every test program: a Qt application object (a widget one for window tests) and
// GoogleTest. A folder's test files make one program; CTest runs each file's tests on their own
// with --test-file=<file name> (combined with --gtest_filter, when given, as both must hold).
#include "platform/core/CNumericLocale.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef KARVO_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

namespace {

std::string_view baseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// GoogleTest's filter: positive patterns, then '-' and negative ones, each list ':'-separated.
bool matchesFilter(const std::string& name, const std::string& filter) {
    const auto dash = filter.find('-');
    const std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    const auto anyOf = [&name](const std::string& patterns) {
        std::size_t start = 0;
        while (start <= patterns.size()) {
            std::size_t end = patterns.find(':', start);
            if (end == std::string::npos)
                end = patterns.size();
            const std::string pattern = patterns.substr(start, end - start);
            if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
                return true;
            start = end + 1;
        }
        return false;
    };
    return (positive.empty() || anyOf(positive)) && !anyOf(negative);
}

// Keeps only the tests written in `file`; false when it holds none (a misspelt name must not
// pass as an empty success).
bool selectFile(const std::string& file) {
    const std::string userFilter = GTEST_FLAG_GET(filter);
    std::string filter;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (baseName(info.file()) != file)
                continue;
            const std::string name = std::string(suite.name()) + '.' + info.name();
            if (!matchesFilter(name, userFilter))
                continue;
            filter += filter.empty() ? name : ':' + name;
        }
    }
    if (filter.empty())
        return false;
    GTEST_FLAG_SET(filter, filter);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string file;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view option = "--test-file=";
        if (std::strncmp(argv[i], option.data(), option.size()) == 0)
            file = argv[i] + option.size();
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    if (!file.empty() && !selectFile(file)) {
        std::fprintf(stderr, "no test of this program written in %s (that --gtest_filter takes)\n",
                     file.c_str());
        return 1;
    }
    App app(restCount, rest.data());
    // As the program's start does: the tests run in the users' locale and see what they see.
    karvo::useCNumericLocale();
    return RUN_ALL_TESTS();
}
