-- wrk script: sends the requests of a file, one a line, in turn, each wrk thread from its own
-- quarter of the file (so that no two threads send the same request: a vote sent again exactly is
-- answered without being counted, which would flatter the figure). A line is a path (a GET) or
-- "POST <path> <form body>".
local lines = {}
local at = 0
local threads = 0

function setup(thread)
  thread:set("id", threads)
  threads = threads + 1
end

function init(args)
  for line in io.lines(args[1]) do
    lines[#lines + 1] = line
  end
  at = (id or 0) * math.floor(#lines / 4)
end

function request()
  at = at % #lines + 1
  local line = lines[at]
  local path, body = line:match("^POST (%S+) (.*)$")
  if path then
    return wrk.format("POST", path, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
  end
  return wrk.format("GET", line)
end
