#pragma once
// The extension forms are rows of their table (ExtensionFormDefs): a row opens as the common
// setting form under its view-class name unless its form behaves differently and has a class
// of its own.

// Registers the view classes of the extension forms for the document's OpenView.
void RegisterExtensionForms();
