// Writes the seed corpora of the harnesses that read files into corpus/ beside this file, with
// the system's own writers: documents, setup spools, stored waves, comma-separated exports,
// recent-expression files and INI files. Run it from the fuzz build when a format changes:
//   build-fuzz/bin/write_fuzz_seeds tests/fuzz/corpus

#include <cstdio>
#include <filesystem>

#include "FuzzSupport.h"
#include "ViewerWindow.h"
#include "framework/Rt_RecentExpressions.h"
#include "platform/IniFile.h"
#include "viewer/FileIO.h"

namespace fs = std::filesystem;

namespace {

fs::path Seed(const fs::path& corpus, const char* harness, const char* name) {
  fs::create_directories(corpus / harness);
  return corpus / harness / name;
}

// The exchange harness reads its first byte as the choice of reader and chart.
void Prefixed(const fs::path& file, char choice) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << choice << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fuzz_seeds CORPUS_FOLDER\n");
    return 2;
  }
  const fs::path corpus = argv[1];
  fuzz::StartViewer();
  halvane::platform::ScopedScriptedResponder responder;
  auto window = fuzz::FilledWindow();
  korvel::WriteDocumentFile(Seed(corpus, "document", "two-charts.sdf").string(), *window);
  korvel::WriteSetupSpool(Seed(corpus, "chart_setup", "two-charts.spl").string(), *window);

  korvel::TWaveChart& tran = *window->Charts[0];
  const fs::path csv = Seed(corpus, "exchange_files", "tran.csv");
  korvel::ExportWavesCsv(csv.string(), {tran.Waves[0].get()}, *window);
  Prefixed(csv, 0);
  const fs::path stored = Seed(corpus, "exchange_files", "in.wdf");
  korvel::WriteStoredWave(stored.string(), *window, *tran.Waves[0]);
  Prefixed(stored, 1);
  window->ActivateChart("AC", false);
  const fs::path complex = Seed(corpus, "exchange_files", "current.wdf");
  korvel::WriteStoredWave(complex.string(), *window, *window->Charts[1]->Waves[0]);
  Prefixed(complex, 3);

  {
    rt::TRecentExpressionList list("Fuzz");
    list.AddExpression("V(out)>2.5", "high output");
    list.AddExpression("I(R1)\r\n|x|", "two lines and bars");
  }
  const rt::TRecentExpressionList saved("Fuzz");
  fs::copy_file(saved.UserFileName(), Seed(corpus, "recent_expressions", "saved.txt"),
                fs::copy_options::overwrite_existing);
  std::ofstream(Seed(corpus, "recent_expressions", "old-format.txt"), std::ios::binary)
      << "V(a)\r\nV(b)\r\n\r\nV(c)\r\n";

  halvane::platform::IniFile ini;
  ini.writeString("Ferrow", "AlwaysLoadErrorFile", "1");
  ini.writeInteger("Korvel", "PlotsVisible", 4);
  ini.writeString("Recent Fuzz Filter Expressions", "RecentExpression2", "V(out)");
  std::ofstream(Seed(corpus, "ini", "settings.ini"), std::ios::binary) << "; kept comment\n" << ini.format();
  return 0;
}
