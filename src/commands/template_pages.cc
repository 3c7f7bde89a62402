/*
 * Serves a template's text unchanged as a page, leaving the status at the response's default, and
 * builds the path under /weblaw/ for a template's name.
 */
#include "commands/template_pages.h"

#include "frame/page_template.h"

namespace lawsearch::commands {

std::string TemplatePagePath(std::string_view name) { return "/weblaw/" + std::string(name); }

frame::Response ServeTemplatePage(const frame::SearchExtension& ext, std::string_view name) {
  frame::Response r;
  r.headers = {{"Content-Type", std::string(frame::kPageContentType)}};
  r.body = frame::LoadTemplate(frame::TemplatePath(ext, name));
  return r;
}

}  // namespace lawsearch::commands
