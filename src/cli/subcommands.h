// The subcommands of lawsearch; each gets its own name as argv[0].
#pragma once

namespace lawsearch::cli {

int RunServe(int argc, char** argv);
int RunDemo(int argc, char** argv);
int RunImportCorpus(int argc, char** argv);
int RunAdminPassword(int argc, char** argv);
int RunExpr(int argc, char** argv);
int RunLoad(int argc, char** argv);
int RunSearch(int argc, char** argv);
int RunCompact(int argc, char** argv);
int RunMakePackage(int argc, char** argv);
int RunUpdate(int argc, char** argv);

}  // namespace lawsearch::cli
