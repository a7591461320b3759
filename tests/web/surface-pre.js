// The surface tests draw on a canvas of the test page and report through the page's console.
var Module = {
  arguments: ['--gtest_brief=1'],
  zellaroCanvas: document.getElementById('board'),
  print: (line) => console.log(line),
  printErr: (line) => console.error(line),
  onExit: (status) => { window.zellaroTestExit = status; },
};
